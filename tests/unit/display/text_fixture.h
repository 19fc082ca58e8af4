// Test helpers: a text snapshot with the standard palette and a made-up font in which every
// glyph row differs, and the pixel a cell should show, worked out one pixel at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/screen/display_source.h"

namespace display_test {

inline constexpr std::array<std::uint32_t, 16> standard_palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// 256 glyphs × 16 rows. Across the glyphs, each row position takes all 256 byte values, so
// every bit of every row is drawn both set and clear somewhere.
inline const std::vector<std::uint8_t>& test_font() {
  static const std::vector<std::uint8_t> font = [] {
    std::vector<std::uint8_t> f(256 * 16);
    for (int c = 0; c < 256; ++c) {
      for (int r = 0; r < 16; ++r) f[c * 16 + r] = static_cast<std::uint8_t>(c ^ (r * 0x35));
    }
    return f;
  }();
  return font;
}

inline screen::text_snapshot blank_text(std::uint8_t attribute = 0x07) {
  screen::text_snapshot t;
  t.cells.assign(static_cast<std::size_t>(t.columns) * t.rows,
                 static_cast<std::uint16_t>(' ' | attribute << 8));
  t.palette = standard_palette;
  t.font = test_font().data();
  return t;
}

// Writes `text` at 1-based row and column with one attribute.
inline void put(screen::text_snapshot& t, int row, int column, const std::string& text,
                std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t index = static_cast<std::size_t>(row - 1) * t.columns + (column - 1) + i;
    t.cells.at(index) =
        static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[i]) | attribute << 8);
  }
}

// The pixel at (x, y) as the font and palette say, without the cursor.
inline std::uint32_t expected_pixel(const screen::text_snapshot& t, int x, int y) {
  const int column = x / t.cell_width;
  const int row = y / t.cell_height;
  const std::uint16_t cell = t.cells[static_cast<std::size_t>(row) * t.columns + column];
  const std::uint8_t character = cell & 0xFF;
  const std::uint8_t attribute = cell >> 8;
  const int bit = x % t.cell_width;
  const std::uint8_t glyph_row = t.font[character * t.cell_height + y % t.cell_height];
  const bool set = bit < 8 && (glyph_row & (0x80 >> bit)) != 0;
  const std::uint32_t colour = set ? t.palette[attribute & 0x0F] : t.palette[(attribute >> 4) & 7];
  return 0xFF000000u | colour;
}

inline screen::display_source text_source(screen::text_snapshot t, std::uint64_t counter = 1) {
  screen::display_source s;
  s.change_counter = counter;
  s.content = std::move(t);
  return s;
}

}  // namespace display_test
