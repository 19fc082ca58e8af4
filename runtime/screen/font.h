// Bitmap fonts of the text cells: 256 glyphs in code page 437 order, one byte per pixel row,
// bit 7 the leftmost pixel, 8 pixels wide and 8, 14 or 16 high. Needs the generated tables.
// Constant data and pure functions: any thread may use them.
#pragma once

#include <array>
#include <cstdint>

namespace screen {

extern const std::array<std::uint8_t, 256 * 8> font_8x8;
extern const std::array<std::uint8_t, 256 * 14> font_8x14;
extern const std::array<std::uint8_t, 256 * 16> font_8x16;

// The table of 8-pixel-wide glyphs `height` pixels high; nullptr for a height we have no font for.
const std::uint8_t* font_for_height(int height);

// Font numbers as pages and hand-over files name them: the built-in fonts are numbered by their
// height (8, 14, 16); numbers from 32 up name fonts loaded at run time, of which we have none.
inline constexpr std::int32_t first_loaded_font = 32;
// The height of built-in font `number`, or 0 when the number names no built-in font.
std::int32_t builtin_font_height(std::int32_t number);

}  // namespace screen
