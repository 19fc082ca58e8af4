// The generated 8×8, 8×14 and 8×16 tables, checked by properties of code page 437's shapes
// rather than by copies of their bytes.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "runtime/screen/font.h"

namespace screen_test {
namespace {

struct font_case {
  int height;
  const std::uint8_t* table;
};

std::vector<font_case> fonts() {
  return {{8, screen::font_8x8.data()}, {14, screen::font_8x14.data()},
          {16, screen::font_8x16.data()}};
}

std::vector<std::uint8_t> glyph(const font_case& f, int character) {
  return {f.table + character * f.height, f.table + (character + 1) * f.height};
}

bool blank(const font_case& f, int character) {
  for (std::uint8_t row : glyph(f, character)) {
    if (row) return false;
  }
  return true;
}

TEST(font, each_table_is_served_for_its_height_and_named_by_it) {
  for (const font_case& f : fonts()) {
    EXPECT_EQ(screen::font_for_height(f.height), f.table);
    EXPECT_EQ(screen::builtin_font_height(f.height), f.height);
  }
  for (int other : {0, 7, 9, 15, 17, 32}) {
    EXPECT_EQ(screen::font_for_height(other), nullptr) << other;
    EXPECT_EQ(screen::builtin_font_height(other), 0) << other;
  }
}

// Catches glyphs taken from the wrong place, as a font whose letters are shifted by one would
// give two bytes the same glyph.
TEST(font, only_the_blank_cells_are_empty_and_every_other_glyph_is_its_own) {
  for (const font_case& f : fonts()) {
    SCOPED_TRACE("8x" + std::to_string(f.height));
    std::map<std::vector<std::uint8_t>, int> seen;
    for (int c = 0; c < 256; ++c) {
      const bool should_be_blank = c == 0x00 || c == 0x20 || c == 0xFF;
      EXPECT_EQ(blank(f, c), should_be_blank) << "byte " << c;
      if (should_be_blank) continue;
      const auto [it, fresh] = seen.emplace(glyph(f, c), c);
      EXPECT_TRUE(fresh) << "bytes " << c << " and " << it->second << " share a glyph";
    }
  }
}

TEST(font, block_and_line_glyphs_have_their_code_page_437_shapes) {
  for (const font_case& f : fonts()) {
    SCOPED_TRACE("8x" + std::to_string(f.height));
    for (std::uint8_t row : glyph(f, 0xDB)) EXPECT_EQ(row, 0xFF);  // full block
    const auto lower_half = glyph(f, 0xDC);
    for (int r = 0; r < f.height; ++r) {
      EXPECT_EQ(lower_half[r], r < (f.height + 1) / 2 ? 0x00 : 0xFF) << r;
    }
    const auto vertical = glyph(f, 0xB3);
    for (std::uint8_t row : vertical) {
      EXPECT_EQ(row, vertical[0]);
      EXPECT_NE(row, 0);
    }
    std::set<std::uint8_t> horizontal_rows;
    for (std::uint8_t row : glyph(f, 0xC4)) horizontal_rows.insert(row);
    EXPECT_EQ(horizontal_rows, (std::set<std::uint8_t>{0x00, 0xFF}));
  }
}

// The glyphs the console fonts lack or draw wrongly at 8 and 14 lines are ours: infinity is two
// loops side by side, the identity sign three bars, the middle dot a dot in the middle.
TEST(font, the_glyphs_drawn_for_us_have_their_shapes) {
  for (const font_case& f : fonts()) {
    SCOPED_TRACE("8x" + std::to_string(f.height));
    const auto identity = glyph(f, 0xF0);
    int bars = 0;
    for (std::size_t r = 0; r < identity.size(); ++r) {
      if (identity[r] && (r == 0 || !identity[r - 1])) ++bars;
    }
    EXPECT_EQ(bars, 3);
    const auto dot = glyph(f, 0xFA);
    int first = -1, last = -1;
    for (int r = 0; r < f.height; ++r) {
      if (dot[r] && first < 0) first = r;
      if (dot[r]) last = r;
    }
    ASSERT_GE(first, 0);
    EXPECT_GE(first, f.height / 4) << "not at the top of the cell";
    EXPECT_LE(last, f.height * 3 / 4) << "not at the bottom";
  }
}

}  // namespace
}  // namespace screen_test
