// Turns what the screen shows into a BGRA frame: text cells become their glyphs in palette
// colours, palette indexes their palette colours, a 32-bit page is shared as it is (no copy).
// Needs screen (display_source).
// Pure over its argument: the display thread calls it, and so may tests and benches.
#pragma once

#include "runtime/display/frames.h"
#include "runtime/screen/display_source.h"

namespace display {

// The frame for `source`, with serial 0 (the exchange stamps it). A text or indexed frame is
// drawn into a fresh buffer that nothing else holds. A source that cannot be drawn (no font, too
// few cells, a size refused by the pixel allocator, no pixels) gives a frame without pixels.
frame build_frame(const screen::display_source& source);

// Blinking cells (attribute bit 7) are drawn steadily in their colours. A visible cursor is
// drawn over the last two scan lines of its cell in the cell's foreground colour.
inline constexpr int cursor_scan_lines = 2;

}  // namespace display
