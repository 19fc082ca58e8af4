// Text output on a page: bytes into cells (text pages) or glyphs (pixel pages), the new line
// and the scroll of the text view, control bytes, clearing rows. Needs screen_state, pixel_writer.
// Call with the screen lock held. Each returns 0, or an error number to raise once the lock is
// released (257 when pixels shared with a frame cannot be copied).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/screen/screen_state.h"

namespace screen {

// Writes `length` bytes from the cursor, obeying control bytes 7, 9-13 and 28-31; a byte written
// in the last column holds a new line for the next output. With `new_line` the line ends after.
std::int32_t write_text(state& s, page& p, const std::uint8_t* bytes, std::size_t length,
                        bool new_line);

// Cursor to column 1 of the next row, scrolling the text view up when that row lies below it.
std::int32_t new_line(state& s, page& p);

// True when text of `length` bytes would not fit from the cursor and so starts a new line first.
bool needs_wrap(const page& p, std::size_t length);

// Text rows first..last (1-based, inclusive) blanked: spaces in the page's foreground on
// `background` (a text page), or those pixel rows set to `background` (a 32-bit page).
std::int32_t clear_text_rows(state& s, page& p, std::int32_t first, std::int32_t last,
                             std::uint32_t background);

// The text view becomes rows top..bottom with the cursor in column 1 of its top row; false (and
// nothing changed) unless 1 <= top <= bottom <= the page's full text rows.
bool set_text_view(page& p, std::int32_t top, std::int32_t bottom);

// The whole page blanked in the same way (on a 32-bit page every pixel row, a part row too).
std::int32_t clear_whole_page(state& s, page& p, std::uint32_t background);

}  // namespace screen
