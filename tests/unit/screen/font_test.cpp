// The generated 8×16 table, checked by properties of code page 437's shapes rather than by
// copies of its bytes.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "runtime/screen/font.h"

namespace screen_test {
namespace {

std::array<std::uint8_t, 16> glyph(int character) {
  std::array<std::uint8_t, 16> rows{};
  for (int r = 0; r < 16; ++r) rows[r] = screen::font_8x16[character * 16 + r];
  return rows;
}

bool blank(int character) {
  for (std::uint8_t row : glyph(character)) {
    if (row) return false;
  }
  return true;
}

TEST(font, the_table_is_served_for_16_pixel_cells_only) {
  EXPECT_EQ(screen::font_for_height(16), screen::font_8x16.data());
  EXPECT_EQ(screen::font_for_height(8), nullptr);
  EXPECT_EQ(screen::font_for_height(14), nullptr);
  EXPECT_EQ(screen::font_for_height(0), nullptr);
}

TEST(font, only_the_blank_cells_are_empty_and_every_other_glyph_is_its_own) {
  std::map<std::array<std::uint8_t, 16>, int> seen;
  for (int c = 0; c < 256; ++c) {
    const bool should_be_blank = c == 0x00 || c == 0x20 || c == 0xFF;
    EXPECT_EQ(blank(c), should_be_blank) << "byte " << c;
    if (should_be_blank) continue;
    const auto [it, fresh] = seen.emplace(glyph(c), c);
    EXPECT_TRUE(fresh) << "bytes " << c << " and " << it->second << " share a glyph";
  }
}

TEST(font, block_and_line_glyphs_have_their_code_page_437_shapes) {
  for (std::uint8_t row : glyph(0xDB)) EXPECT_EQ(row, 0xFF);  // full block
  const auto lower_half = glyph(0xDC);
  for (int r = 0; r < 16; ++r) EXPECT_EQ(lower_half[r], r < 8 ? 0x00 : 0xFF) << r;
  const auto vertical = glyph(0xB3);
  for (std::uint8_t row : vertical) {
    EXPECT_EQ(row, vertical[0]);
    EXPECT_NE(row, 0);
  }
  std::set<std::uint8_t> horizontal_rows;
  for (std::uint8_t row : glyph(0xC4)) horizontal_rows.insert(row);
  EXPECT_EQ(horizontal_rows, (std::set<std::uint8_t>{0x00, 0xFF}));
}

}  // namespace
}  // namespace screen_test
