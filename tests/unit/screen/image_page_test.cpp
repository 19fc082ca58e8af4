// Text on a 32-bit page: glyphs through the pixel writer, colours as values, the cursor grid,
// scrolling pixel rows and clearing.
#include <gtest/gtest.h>

#include "runtime/screen/font.h"
#include "tests/unit/screen/screen_fixture.h"

namespace screen_test {
namespace {

// The 8 spare lines, 32 to 39, belong to no text row, so the tests can tell what works on the text
// grid from what reaches the whole image.
constexpr int width = 64, height = 40;  // 8 columns, 2 full text rows and 8 pixel rows more

// Each test starts with a fresh patterned 32-bit image as the screen, and compares the page with a
// second, untouched copy of the same pattern.
class image_page : public screen_fixture {
 protected:
  void SetUp() override {
    screen_fixture::SetUp();
    // The pattern is made twice because the buffer given to the screen gets drawn on. Both calls
    // must yield the same pixels for the comparisons to mean anything.
    original_ = patterned_pixels(width, height);
    const image_handle handle = screen::add_image_32(patterned_pixels(width, height));
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // image.
    ASSERT_LT(handle, -1);
    set_screen(handle, 0, 0, 0, 0, 1);
    ASSERT_EQ(pending_error.load(), 0);
  }
  std::uint32_t pixel(int x, int y) const { return page().pixels->row(y)[x]; }
  std::uint32_t original(int x, int y) const { return original_->row(y)[x]; }

  // The 8×16 cell at text row/column (1-based) shows `character` in fg on bg.
  void expect_cell(int row, int column, std::uint8_t character, std::uint32_t fg,
                   std::uint32_t bg) const {
    const auto p = page();
    const std::uint8_t* glyph = screen::font_8x16.data() + character * 16;
    for (int gy = 0; gy < 16; ++gy) {
      for (int gx = 0; gx < 8; ++gx) {
        const int x = (column - 1) * 8 + gx, y = (row - 1) * 16 + gy;
        const bool set = glyph[gy] & (0x80 >> gx);
        std::uint32_t expected = set ? fg : bg;
        // A colour with alpha 0 leaves the pixel as it was, so the untouched pattern is what to
        // expect. This holds only for a cell that nothing was drawn in before, and colours with an
        // alpha between 0 and 255 are not worked out here.
        if ((expected >> 24) == 0) expected = original(x, y);
        ASSERT_EQ(p.pixels->row(y)[x], expected) << "x " << x << ", y " << y;
      }
    }
  }

  // Never handed to the screen, so drawing cannot change it.
  std::shared_ptr<screen::pixel_buffer> original_;
};

TEST_F(image_page, the_image_brings_its_own_colours_grid_and_cursor) {
  const auto p = page();
  EXPECT_EQ(p.kind, screen::page_kind::rgba32);
  EXPECT_EQ(p.foreground, 0xFFFFFFFFu);
  EXPECT_EQ(p.background, 0xFF000000u);
  EXPECT_EQ(p.columns, 8);
  EXPECT_EQ(p.rows, 2);
  EXPECT_EQ(p.cursor_row, 1);
  EXPECT_EQ(p.cursor_column, 1);
  // The view covers the whole grid here, while the 30-row mode 12 keeps its last row out of the
  // view.
  EXPECT_EQ(p.view_top, 1);
  EXPECT_EQ(p.view_bottom, 2);
  EXPECT_EQ(screen::write_page_kind(), screen::page_kind::rgba32);
}

TEST_F(image_page, printed_text_is_drawn_as_glyphs_and_leaves_other_pixels) {
  set_colors(0xFFFF0000, 0xFF0000FF, 0, 3);
  locate_cursor(2, 3, 0, 0, 0, 3);
  print("Ab");
  expect_cell(2, 3, 'A', 0xFFFF0000, 0xFF0000FF);
  expect_cell(2, 4, 'b', 0xFFFF0000, 0xFF0000FF);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool in_text = y >= 16 && y < 32 && x >= 16 && x < 32;
      if (in_text) continue;
      ASSERT_EQ(pixel(x, y), original(x, y)) << "x " << x << ", y " << y;
    }
  }
  EXPECT_EQ(page().cursor_column, 5);
}

TEST_F(image_page, a_transparent_foreground_leaves_the_letters_pixels_as_they_were) {
  set_colors(7, 0, 0, 1);  // colour 7 is the value 0x00000007 here
  EXPECT_EQ(pending_error.load(), 0);
  print("W");
  // The letter's own pixels must show the pattern, and the rest of its cell the opaque black
  // background, since mask 1 above left the background alone.
  expect_cell(1, 1, 'W', 0x00000007, 0xFF000000);
}

TEST_F(image_page, colours_are_values_and_a_border_is_refused) {
  // Neither colour is opaque, and both must be stored as given, alpha included.
  set_colors(0x12345678, 0x9ABCDEF0, 0, 3);
  EXPECT_EQ(pending_error.load(), 0);
  EXPECT_EQ(page().foreground, 0x12345678u);
  EXPECT_EQ(page().background, 0x9ABCDEF0u);
  // Mask 7 adds the border to both colours. The refusal covers the whole call, so the valid
  // foreground 1 is not taken either.
  set_colors(1, 2, 3, 7);
  EXPECT_EQ(pending_error.load(), 5);
  EXPECT_EQ(page().foreground, 0x12345678u);
}

TEST_F(image_page, the_cursor_moves_within_the_image_grid) {
  locate_cursor(2, 8, 0, 0, 0, 3);
  EXPECT_EQ(pending_error.load(), 0);
  locate_cursor(3, 1, 0, 0, 0, 1);
  EXPECT_EQ(pending_error.load(), 5);
  core::reset_errors_for_tests();
  locate_cursor(1, 9, 0, 0, 0, 2);
  EXPECT_EQ(pending_error.load(), 5);
}

TEST_F(image_page, a_new_line_below_the_view_moves_pixel_rows_up_and_fills_the_bottom_row) {
  set_colors(0xFFFFFFFF, 0xFF102030, 0, 3);
  locate_cursor(2, 1, 0, 0, 0, 3);
  // An empty text draws no glyph, so any change on the page comes from the new line alone.
  print("", true);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t expected = original(x, y);
      if (y < 16) expected = original(x, y + 16);  // text row 2 moved into row 1
      if (y >= 16 && y < 32) expected = 0xFF102030;
      ASSERT_EQ(pixel(x, y), expected) << "x " << x << ", y " << y;
    }
  }
  EXPECT_EQ(page().cursor_row, 2);
}

TEST_F(image_page, clearing_fills_every_pixel_with_the_background_or_the_fill_colour) {
  set_colors(0xFFFFFFFF, 0xFF445566, 0, 3);
  // With mask 0 neither argument counts, so the whole page takes the background, the part row
  // included.
  clear_screen(0, 0, 0);
  for (int y = 0; y < height; ++y) ASSERT_EQ(pixel(63, y), 0xFF445566u) << y;
  clear_screen(2, 0xFF000001, 3);  // the view only: the part row below it stays
  EXPECT_EQ(pixel(0, 31), 0xFF000001u);
  EXPECT_EQ(pixel(0, 32), 0xFF445566u);
  EXPECT_EQ(page().cursor_row, 1);
  EXPECT_EQ(pending_error.load(), 0);
}

}  // namespace
}  // namespace screen_test
