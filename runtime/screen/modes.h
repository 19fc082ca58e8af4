// The screen modes, written down once as data: for each mode number the kind of page, its size,
// colour depth, palette, font and page count, as a PC of that mode has them; and the text sizes
// each mode can take. Needs page kinds and palettes. Constant data and pure functions: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "runtime/screen/images.h"
#include "runtime/screen/palette.h"

namespace screen {

struct screen_mode {
  std::int32_t number = 0;
  page_kind kind = page_kind::text;  // text (mode 0) or indexed (the graphics modes)
  std::int32_t width = 0;            // pixels; the text mode: columns
  std::int32_t height = 0;           // pixels; the text mode: rows
  std::int32_t colour_bits = 4;      // 1, 2, 4 or 8 bits per pixel: 2, 4, 16 or 256 colours
  std::int32_t font_height = 16;     // its 8-pixel-wide font: 8, 14 or 16 lines
  std::int32_t pages = 1;
  std::span<const std::uint32_t> colours;  // its first palette entries; the rest are the VGA's
};

// The mode numbered `number`, or nullptr for a number no PC mode has (3 to 6, above 13, below 0).
const screen_mode* find_mode(std::int32_t number);

// All modes, in number order.
std::span<const screen_mode> all_modes();

// The 256 entries a page of the mode starts with.
colour_table palette_of(const screen_mode& mode);

constexpr std::uint32_t colour_count(std::int32_t colour_bits) {
  return std::uint32_t{1} << colour_bits;
}

// A text grid: columns × rows of cells 8 pixels wide and `font_height` high.
struct text_geometry {
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::int32_t font_height = 16;
  bool operator==(const text_geometry&) const = default;
};

// The grid a mode has when nothing changed it.
text_geometry default_text_geometry(const screen_mode& mode);

// The grid of `columns` × `rows` text cells on the mode, with the font that size takes; nullopt
// when the mode cannot show that size. The text mode takes 40 or 80 columns and 25 or 30 rows
// (8×16 font) or 43 or 50 rows (8×8 font); a graphics mode takes its width div 8 columns and
// as many rows as one of the fonts fills its height with.
std::optional<text_geometry> text_size_on(const screen_mode& mode, std::int32_t columns,
                                          std::int32_t rows);

}  // namespace screen
