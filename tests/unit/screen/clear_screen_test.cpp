// clear_screen on the text screen: which rows each method blanks, the fill colour, the cursor.
#include <gtest/gtest.h>

#include "runtime/screen/palette.h"
#include "tests/unit/screen/screen_fixture.h"

namespace screen_test {
namespace {

class clear_text_screen : public screen_fixture {
 protected:
  void SetUp() override {
    screen_fixture::SetUp();
    // Text on all 25 rows lets a test tell a blanked row from one left alone.
    for (int row = 1; row <= 25; ++row) {
      locate_cursor(row, 1, 0, 0, 0, 3);
      print("row");
    }
    // The cursor starts away from 1, 1 so that its return there can be seen. The colours change
    // after the printing, so blanks carry an attribute the old text does not have.
    locate_cursor(12, 40, 0, 0, 0, 3);
    set_colors(14, 1, 0, 3);
  }
  // The attribute matters only for blank rows. For kept rows just the text is compared, and
  // callers pass 0.
  static void expect_rows(const screen::page_view& p, int first, int last, bool blank,
                          std::uint8_t attribute) {
    for (int row = first; row <= last; ++row) {
      if (blank) {
        EXPECT_TRUE(row_blank(p, row, attribute)) << "row " << row << "\n" << dump(p);
      } else {
        EXPECT_EQ(text_line(p, row), "row") << "row " << row;
      }
    }
  }
};

TEST_F(clear_text_screen, with_nothing_given_it_blanks_the_view_and_the_last_row) {
  clear_screen(0, 0, 0);
  const auto p = page();
  expect_rows(p, 1, 25, true, screen::text_attribute(14, 1));
  EXPECT_EQ(p.cursor_row, 1);
  EXPECT_EQ(p.cursor_column, 1);
  EXPECT_EQ(p.view_top, 1);
  EXPECT_EQ(p.view_bottom, 24);
  EXPECT_EQ(p.foreground, 14u);
  EXPECT_EQ(p.background, 1u);
}

// The view is rows 1 to 24, so row 25 must still hold its text.
TEST_F(clear_text_screen, method_2_blanks_only_the_view) {
  clear_screen(2, 0, 1);
  const auto p = page();
  expect_rows(p, 1, 24, true, screen::text_attribute(14, 1));
  expect_rows(p, 25, 25, false, 0);
  EXPECT_EQ(p.cursor_row, 1);
}

TEST_F(clear_text_screen, methods_0_and_1_blank_the_whole_page) {
  for (int method : {0, 1}) {
    clear_screen(method, 0, 1);
    expect_rows(page(), 1, 25, true, screen::text_attribute(14, 1));
  }
}

TEST_F(clear_text_screen, a_given_fill_colour_is_the_background_of_the_blanks_only) {
  // The blanks take 14 from the current foreground and 4 from the argument, while later printing
  // still uses background 1.
  clear_screen(0, 4, 2);
  const auto p = page();
  expect_rows(p, 1, 25, true, screen::text_attribute(14, 4));
  EXPECT_EQ(p.background, 1u);  // the current colours are not changed
}

}  // namespace
}  // namespace screen_test
