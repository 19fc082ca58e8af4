// Range checks of set_colors, locate_cursor and clear_screen: error 5 recorded and nothing
// changed; arguments not given are not checked; nothing happens while an error is pending.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/screen/screen_state.h"
#include "runtime/screen/text_output.h"
#include "tests/unit/screen/screen_fixture.h"

namespace screen_test {
namespace {

using argument_checks = screen_fixture;

// Everything a refused call must leave alone.
void expect_unchanged(const screen::page_view& before, const screen::page_view& after,
                      const std::string& what) {
  // The caller takes both views from the write page, one on each side of the call. Comparing all
  // the cells also catches a stray character far from the cursor.
  EXPECT_EQ(after.cells, before.cells) << what;
  EXPECT_EQ(after.foreground, before.foreground) << what;
  EXPECT_EQ(after.background, before.background) << what;
  EXPECT_EQ(after.cursor_row, before.cursor_row) << what;
  EXPECT_EQ(after.cursor_column, before.cursor_column) << what;
  EXPECT_EQ(after.cursor_visible, before.cursor_visible) << what;
  EXPECT_EQ(after.cursor_first_scan_line, before.cursor_first_scan_line) << what;
  EXPECT_EQ(after.cursor_last_scan_line, before.cursor_last_scan_line) << what;
  EXPECT_EQ(after.new_line_held, before.new_line_held) << what;
}

// A screen with something on it, a held new line and colours that are not the defaults.
void dirty_screen() {
  set_colors(3, 2, 0, 3);
  // Column 80 is the last one, so the single character printed next fills the row and its new line
  // is held back. A refused call that moved the cursor or dropped the held line would then show.
  locate_cursor(10, 80, 0, 0, 0, 3);
  print("x");
}

// A refused case must record error 5 and change nothing. For an accepted case only the absence of
// an error is checked, and other tests look at the effect.
struct call_case {
  const char* name;
  std::function<void()> call;
  bool refused;
};

// Runs each case on a freshly reset and dirtied screen. Without the error reset, the 5 left by one
// refused case would stop the calls of the next one.
void run_cases(const std::vector<call_case>& cases) {
  for (const auto& c : cases) {
    screen::reset_for_tests();
    core::reset_errors_for_tests();
    dirty_screen();
    const auto before = screen::inspect_write_page();
    c.call();
    const auto after = screen::inspect_write_page();
    if (c.refused) {
      EXPECT_EQ(pending_error.load(), 5) << c.name;
      // The event flag must go up together with the error.
      EXPECT_EQ(event_pending.load(), 1) << c.name;
      expect_unchanged(before, after, c.name);
    } else {
      EXPECT_EQ(pending_error.load(), 0) << c.name;
    }
  }
}

// The last argument says which values are given: 1 for the foreground, 2 for the background, 4 for
// the border. The mixed cases show that all given values are checked before one is stored: with 4
// and 16, the foreground must stay 3.
TEST_F(argument_checks, set_colors_on_the_text_screen) {
  run_cases({
      {"foreground 31", [] { set_colors(31, 0, 0, 1); }, false},
      {"foreground 32", [] { set_colors(32, 0, 0, 1); }, true},
      {"background 15", [] { set_colors(0, 15, 0, 2); }, false},
      {"background 16", [] { set_colors(0, 16, 0, 2); }, true},
      {"good foreground, bad background", [] { set_colors(4, 16, 0, 3); }, true},
      {"bad foreground, good background", [] { set_colors(99, 1, 0, 3); }, true},
      {"huge value", [] { set_colors(0xFFFFFFFF, 0, 0, 1); }, true},
      {"bad values not given", [] { set_colors(99, 99, 0, 0); }, false},
      {"a border is ignored", [] { set_colors(0, 0, 12345, 4); }, false},
  });
}

TEST_F(argument_checks, set_colors_keeps_what_is_not_given_and_the_low_background_bits) {
  set_colors(9, 0, 0, 1);
  // Only the low three bits of the background are kept: 13 is binary 1101, which leaves 101, or 5.
  // The foreground argument 0 is not marked as given, so 9 stays.
  set_colors(0, 13, 0, 2);
  auto p = page();
  EXPECT_EQ(p.foreground, 9u);
  EXPECT_EQ(p.background, 5u);
  // With no bit set in the last argument, the two ones are ignored.
  set_colors(1, 1, 0, 0);
  p = page();
  EXPECT_EQ(p.foreground, 9u);
  EXPECT_EQ(p.background, 5u);
}

// The bits of the last argument are 1 for the row, 2 for the column, 4 for visibility, 8 for the
// first scan line and 16 for the last. So 24 gives both scan lines, and the zeros passed for row
// and column there are not checked.
TEST_F(argument_checks, locate_cursor) {
  run_cases({
      {"row 1", [] { locate_cursor(1, 1, 0, 0, 0, 1); }, false},
      {"row 24, the view's bottom", [] { locate_cursor(24, 1, 0, 0, 0, 1); }, false},
      {"row 25, the last row", [] { locate_cursor(25, 1, 0, 0, 0, 1); }, false},
      {"row 0", [] { locate_cursor(0, 1, 0, 0, 0, 1); }, true},
      {"row 26", [] { locate_cursor(26, 1, 0, 0, 0, 1); }, true},
      {"row -1", [] { locate_cursor(-1, 1, 0, 0, 0, 1); }, true},
      {"column 80", [] { locate_cursor(1, 80, 0, 0, 0, 2); }, false},
      {"column 0", [] { locate_cursor(1, 0, 0, 0, 0, 2); }, true},
      {"column 81", [] { locate_cursor(1, 81, 0, 0, 0, 2); }, true},
      {"good row, bad column", [] { locate_cursor(3, 81, 0, 0, 0, 3); }, true},
      {"visible 1", [] { locate_cursor(0, 0, 1, 0, 0, 4); }, false},
      {"visible 2", [] { locate_cursor(0, 0, 2, 0, 0, 4); }, true},
      {"visible -1", [] { locate_cursor(0, 0, -1, 0, 0, 4); }, true},
      {"scan lines 0 and 31", [] { locate_cursor(0, 0, 0, 0, 31, 24); }, false},
      {"first scan line 32", [] { locate_cursor(0, 0, 0, 32, 0, 8); }, true},
      {"last scan line -1", [] { locate_cursor(0, 0, 0, 0, -1, 16); }, true},
      {"bad values not given", [] { locate_cursor(99, 99, 9, 99, 99, 0); }, false},
  });
}

TEST_F(argument_checks, locate_cursor_takes_rows_of_the_view_or_the_last_row) {
  {
    // The view is changed under the screen's mutex, and the braces release it before locate_cursor
    // is called.
    auto& s = screen::current();
    std::lock_guard lock(s.mutex);
    ASSERT_TRUE(screen::set_text_view(*s.write, 5, 10));
  }
  const struct {
    int row;
    // With a view of rows 5 to 10, both edges pass and the rows just outside, 4 and 11, are
    // refused. Row 24 is refused too, but 25 passes because the last row is allowed whatever the
    // view.
    bool refused;
  } cases[] = {{4, true}, {5, false}, {10, false}, {11, true}, {24, true}, {25, false}};
  for (const auto& c : cases) {
    // An error left by the row before would make this call do nothing and still read as 5.
    core::reset_errors_for_tests();
    locate_cursor(c.row, 1, 0, 0, 0, 1);
    EXPECT_EQ(pending_error.load(), c.refused ? 5 : 0) << "row " << c.row;
  }
}

TEST_F(argument_checks, locate_cursor_sets_visibility_and_shape) {
  // 28 is 4 + 8 + 16: visibility and both scan lines. Row and column are not given, so their zeros
  // are no error and the cursor stays at 1, 1.
  locate_cursor(0, 0, 1, 3, 9, 28);
  const auto p = page();
  EXPECT_TRUE(p.cursor_visible);
  EXPECT_EQ(p.cursor_first_scan_line, 3);
  EXPECT_EQ(p.cursor_last_scan_line, 9);
  EXPECT_EQ(p.cursor_row, 1);
  EXPECT_EQ(p.cursor_column, 1);
}

// Bit 1 gives the method, from 0 to 2, and bit 2 the fill colour, from 0 to 15. A good method with
// a bad fill must not clear anything.
TEST_F(argument_checks, clear_screen) {
  run_cases({
      {"method 0", [] { clear_screen(0, 0, 1); }, false},
      {"method 2", [] { clear_screen(2, 0, 1); }, false},
      {"method 3", [] { clear_screen(3, 0, 1); }, true},
      {"method -1", [] { clear_screen(-1, 0, 1); }, true},
      {"fill 15", [] { clear_screen(0, 15, 2); }, false},
      {"fill 16", [] { clear_screen(0, 16, 2); }, true},
      {"good method, bad fill", [] { clear_screen(1, 99, 3); }, true},
      {"bad values not given", [] { clear_screen(7, 99, 0); }, false},
  });
}

TEST_F(argument_checks, nothing_changes_while_an_error_is_pending) {
  dirty_screen();
  // 258 differs from the 5 of a range check, so a call that recorded its own error would show. The
  // calls below have valid arguments, which leaves the pending error as the only reason for them
  // to do nothing.
  raise_error(258);
  const auto before = page();
  set_colors(1, 1, 0, 3);
  locate_cursor(2, 2, 1, 0, 0, 7);
  clear_screen(0, 0, 0);
  set_screen(0, 0, 0, 0, 0, 1);
  expect_unchanged(before, page(), "with 258 pending");
  EXPECT_EQ(pending_error.load(), 258);
}

}  // namespace
}  // namespace screen_test
