// Bitmap fonts of the text cells: 256 glyphs in code page 437 order, one byte per pixel row,
// bit 7 the leftmost pixel. Needs the generated table. Constant data: any thread may read it.
#pragma once

#include <array>
#include <cstdint>

namespace screen {

extern const std::array<std::uint8_t, 256 * 16> font_8x16;

// The table of 8-pixel-wide glyphs `height` pixels high; nullptr for a height we have no font for.
const std::uint8_t* font_for_height(int height);

}  // namespace screen
