// Text output on the pages of the graphics modes: glyphs of the mode's font drawn as colour
// numbers, the scroll of the text view, clearing, the cursor's range and the closing prompt.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/screen/closing_prompt.h"
#include "runtime/screen/display_source.h"
#include "runtime/screen/font.h"
#include "tests/unit/screen/screen_fixture.h"

namespace screen_test {
namespace {

using graphics_text = screen_fixture;

// The last argument of set_screen is a mask of the arguments that count as given. Bit 1 stands for
// the mode alone, so the zeros for the pages are only placeholders.
void choose_mode(std::int32_t mode) { set_screen(mode, 0, 0, 0, 0, 1); }

// x and y are 0-based pixel positions, unlike the 1-based text rows and columns, and are not
// checked here.
std::uint8_t index_at(const screen::page_view& p, int x, int y) { return p.indices->row(y)[x]; }

// True when the cell at 1-based row and column shows `character` of `font` (8 wide, `height`
// high) in colour `ink` on `paper`.
bool cell_holds(const screen::page_view& p, int row, int column, std::uint8_t character,
                const std::uint8_t* font, int height, std::uint8_t ink, std::uint8_t paper) {
  for (int y = 0; y < height; ++y) {
    // The table holds `height` bytes for each character, one per pixel line, so 'C' (67) in the
    // 8-line font starts at byte 536.
    const std::uint8_t bits = font[character * height + y];
    for (int x = 0; x < 8; ++x) {
      // Bit 0x80 is the leftmost pixel of a line, so the mask moves right as x grows.
      const std::uint8_t want = (bits & (0x80 >> x)) ? ink : paper;
      // Row 3, column 4 of a 14-line font starts at x = 24, y = 28. The first wrong pixel settles
      // the answer.
      if (index_at(p, (column - 1) * 8 + x, (row - 1) * height + y) != want) return false;
    }
  }
  return true;
}

TEST_F(graphics_text, letters_are_drawn_in_the_mode_s_font_as_colour_numbers) {
  struct row {
    std::int32_t mode;
    const std::uint8_t* font;
    int height;
  };
  // Each of these modes uses another of the three built-in font heights.
  for (const row r : {row{13, screen::font_8x8.data(), 8}, row{9, screen::font_8x14.data(), 14},
                      row{12, screen::font_8x16.data(), 16}}) {
    SCOPED_TRACE("mode " + std::to_string(r.mode));
    choose_mode(r.mode);
    set_colors(4, 1, 0, 3);
    locate_cursor(3, 3, 0, 0, 0, 3);
    print("Ch");
    // Mask 1 gives the foreground only, so the background 1 set before "Ch" must still be under
    // the "a".
    set_colors(12, 1, 0, 1);
    print("a");
    ASSERT_EQ(pending_error.load(), 0);
    const auto p = page();
    EXPECT_TRUE(cell_holds(p, 3, 3, 'C', r.font, r.height, 4, 1));
    EXPECT_TRUE(cell_holds(p, 3, 4, 'h', r.font, r.height, 4, 1));
    EXPECT_TRUE(cell_holds(p, 3, 5, 'a', r.font, r.height, 12, 1));
    EXPECT_TRUE(cell_holds(p, 3, 6, ' ', r.font, r.height, 0, 0)) << "untouched cells stay 0";
    EXPECT_EQ(p.cursor_column, 6);
  }
}

TEST_F(graphics_text, a_new_line_below_the_view_scrolls_its_pixels_up) {
  choose_mode(12);  // 30 rows; the view is rows 1 to 29
  for (int line = 1; line <= 29; ++line) print(std::string(1, static_cast<char>('A' + line % 26)), true);
  const auto p = page();
  EXPECT_EQ(p.cursor_row, 29);
  const std::uint8_t* font = screen::font_8x16.data();
  // 29 new lines in a 29-row view: the first letter went over the top.
  EXPECT_TRUE(cell_holds(p, 1, 1, 'C', font, 16, 15, 0));
  EXPECT_TRUE(cell_holds(p, 28, 1, 'D', font, 16, 15, 0));
  EXPECT_TRUE(cell_holds(p, 29, 1, ' ', font, 16, 15, 0)) << "the new bottom row is blank";
}

TEST_F(graphics_text, clearing_fills_the_page_with_a_colour_of_its_range) {
  choose_mode(7);
  print("text");
  // Mask 3 gives both arguments, the method 0 and the fill colour 9.
  clear_screen(0, 9, 3);
  ASSERT_EQ(pending_error.load(), 0);
  const auto p = page();
  // The count must equal the size of the whole buffer, so the bottom text row is filled too.
  EXPECT_EQ(std::count(p.indices->data.get(), p.indices->data.get() + p.indices->pixel_count(), 9),
            static_cast<std::ptrdiff_t>(p.indices->pixel_count()));
  EXPECT_EQ(p.cursor_row, 1);

  // Mask 2 gives the colour only. 16 is the first number beyond the range 0 to 15.
  clear_screen(0, 16, 2);
  EXPECT_EQ(pending_error.load(), 5) << "mode 7 has 16 colours";
  // The error stays pending until it is reset, and the last check of this test expects 0.
  core::reset_errors_for_tests();
  choose_mode(13);
  clear_screen(0, 255, 2);
  EXPECT_EQ(pending_error.load(), 0);
}

TEST_F(graphics_text, the_cursor_reaches_the_last_row_and_column_of_the_mode) {
  struct row {
    std::int32_t mode, rows, columns;
  };
  for (const row r : {row{13, 25, 40}, row{12, 30, 80}, row{9, 25, 80}}) {
    SCOPED_TRACE("mode " + std::to_string(r.mode));
    choose_mode(r.mode);
    core::reset_errors_for_tests();
    // The last row can be reached by placing the cursor there, even in mode 12, where the view
    // ends at row 29.
    locate_cursor(r.rows, r.columns, 0, 0, 0, 3);
    EXPECT_EQ(pending_error.load(), 0);
    // Mask 1 gives the row alone and mask 2 below the column alone, so each limit is tried by
    // itself.
    locate_cursor(r.rows + 1, 1, 0, 0, 0, 1);
    EXPECT_EQ(pending_error.load(), 5);
    // Without this reset the 5 from the row would still be pending, and the column check would
    // hold whatever the call did.
    core::reset_errors_for_tests();
    locate_cursor(1, r.columns + 1, 0, 0, 0, 2);
    EXPECT_EQ(pending_error.load(), 5);
    core::reset_errors_for_tests();
  }
}

TEST_F(graphics_text, a_border_is_refused_on_a_graphics_page) {
  choose_mode(12);
  // Mask 4 gives the border alone. The 1 and 0 before it do not count, so the foreground must
  // still be the 15 that the mode starts with.
  set_colors(1, 0, 3, 4);
  EXPECT_EQ(pending_error.load(), 5);
  EXPECT_EQ(page().foreground, 15u);
}

TEST_F(graphics_text, the_closing_prompt_takes_the_bottom_row_of_the_mode) {
  choose_mode(12);
  // 14 differs from the starting foreground 15, so the check on the prompt's pixels also shows
  // that it is written in the current colour.
  set_colors(14, 0, 0, 1);
  ASSERT_TRUE(screen::write_closing_prompt());
  const auto p = page();
  EXPECT_TRUE(cell_holds(p, 30, 1, 'P', screen::font_8x16.data(), 16, 14, 0));
  EXPECT_TRUE(cell_holds(p, 30, 2, 'r', screen::font_8x16.data(), 16, 14, 0));
}

TEST_F(graphics_text, writing_copies_pixels_that_a_frame_still_holds) {
  choose_mode(13);
  // `held` must live to the end of the test: it shares the page's pixel buffer, and `before` below
  // refers into it.
  const auto held = screen::take_display_source(0);
  ASSERT_TRUE(held);
  const auto& before = std::get<screen::indexed_snapshot>(held->content);
  print("X");
  EXPECT_EQ(before.pixels->data[0], 0) << "the frame's pixels did not change";
  // The first write after the frame was taken has to give the page a buffer of its own.
  EXPECT_NE(page().indices.get(), before.pixels.get());
}

}  // namespace
}  // namespace screen_test
