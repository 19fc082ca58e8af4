// Text output on the text screen: the last column and the held new line, scrolling of the
// text view, wrapping, control bytes and the attribute of written cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/screen/palette.h"
#include "tests/unit/screen/screen_fixture.h"

namespace screen_test {
namespace {

using text_output = screen_fixture;

// Prints on the 80×25 start-up screen and compares cells and cursor with what is expected, placing
// the cursor with at() first. Two rules run through the tests. A byte written in column 80 leaves
// the cursor there with a new line held, which the next output carries out and a new cursor
// position cancels. Scrolling and clearing touch only the text view, rows 1 to 24, so row 25 keeps
// its text.
void at(int row, int column) { locate_cursor(row, column, 0, 0, 0, 3); }

TEST_F(text_output, a_byte_in_the_last_column_holds_the_new_line_until_the_next_print) {
  at(5, 78);
  print("abc");
  auto p = page();
  // Index 77 is column 78. As text_line drops trailing spaces, substr throws if the row holds
  // fewer than 77 characters.
  EXPECT_EQ(text_line(p, 5).substr(77), "abc");
  EXPECT_EQ(p.cursor_row, 5);
  EXPECT_EQ(p.cursor_column, 80);
  EXPECT_TRUE(p.new_line_held);

  // The held new line is carried out first, so "d" lands in row 6, column 1 and leaves the cursor
  // in column 2.
  print("d");
  p = page();
  EXPECT_EQ(text_line(p, 6), "d") << dump(p);
  EXPECT_EQ(p.cursor_row, 6);
  EXPECT_EQ(p.cursor_column, 2);
  EXPECT_FALSE(p.new_line_held);
}

TEST_F(text_output, text_that_reaches_the_last_column_goes_on_in_the_next_row) {
  at(5, 79);
  // The same rule works inside one string: "b" fills column 80, and "c" then triggers the new
  // line.
  print("abcd");
  const auto p = page();
  EXPECT_EQ(text_line(p, 5).substr(78), "ab") << dump(p);
  EXPECT_EQ(text_line(p, 6), "cd");
  EXPECT_EQ(p.cursor_row, 6);
  EXPECT_EQ(p.cursor_column, 3);
}

TEST_F(text_output, placing_the_cursor_cancels_a_held_new_line) {
  at(5, 80);
  print("x");
  ASSERT_TRUE(page().new_line_held);
  locate_cursor(0, 10, 0, 0, 0, 2);  // column only: the row stays 5
  print("y");
  const auto p = page();
  EXPECT_EQ(p.character(5, 10), 'y') << dump(p);
  EXPECT_EQ(text_line(p, 6), "");
  EXPECT_EQ(p.cursor_row, 5);
  EXPECT_EQ(p.cursor_column, 11);
}

TEST_F(text_output, ending_the_line_after_the_last_column_makes_one_new_line) {
  at(5, 71);
  // The ten digits end in column 80 and hold a new line. Ending the line uses up that one, so the
  // cursor lands in row 6 and not in row 7.
  print("0123456789", true);
  const auto p = page();
  EXPECT_EQ(p.cursor_row, 6);
  EXPECT_EQ(p.cursor_column, 1);
  EXPECT_FALSE(p.new_line_held);
  EXPECT_EQ(text_line(p, 5).substr(70), "0123456789");
}

TEST_F(text_output, an_empty_string_with_the_flag_only_ends_the_line) {
  at(5, 5);
  const auto before = page();
  print("", true);
  const auto p = page();
  EXPECT_EQ(p.cells, before.cells);
  EXPECT_EQ(p.cursor_row, 6);
  EXPECT_EQ(p.cursor_column, 1);
}

// Gives each row its own text, so that a test can tell which rows moved and which stayed.
class scrolled : public text_output {
 protected:
  void SetUp() override {
    // The base set-up resets the screen, so it has to run before the rows are filled.
    text_output::SetUp();
    for (int row = 1; row <= 24; ++row) {
      at(row, 1);
      // Printed without ending the line, as a new line in row 24 would scroll the rows already
      // filled.
      print("L" + std::to_string(row));
    }
    at(25, 1);
    print("bottom");
  }
};

TEST_F(scrolled, a_new_line_below_the_view_moves_its_rows_up_and_leaves_row_25) {
  at(24, 1);
  set_colors(14, 1, 0, 3);
  // "new" covers all of "L24", then the new line lifts it to row 23. The row uncovered at the
  // bottom is filled with the current colours, not with those the view had before.
  print("new", true);
  const auto p = page();
  EXPECT_EQ(text_line(p, 1), "L2") << dump(p);
  EXPECT_EQ(text_line(p, 22), "L23");
  EXPECT_EQ(text_line(p, 23), "new");
  EXPECT_TRUE(row_blank(p, 24, screen::text_attribute(14, 1))) << dump(p);
  EXPECT_EQ(text_line(p, 25), "bottom");
  EXPECT_EQ(p.attribute(25, 1), 0x07);
  EXPECT_EQ(p.cursor_row, 24);
  EXPECT_EQ(p.cursor_column, 1);
}

TEST_F(scrolled, a_new_line_from_the_last_row_scrolls_the_view_and_lands_on_its_bottom) {
  at(25, 1);
  // "B" replaces only the first letter of "bottom". The new line from row 25 scrolls the view
  // above it and puts the cursor in row 24, leaving row 25 in place.
  print("B", true);
  const auto p = page();
  EXPECT_EQ(text_line(p, 25), "Bottom") << dump(p);
  EXPECT_EQ(text_line(p, 1), "L2");
  EXPECT_EQ(text_line(p, 24), "");
  EXPECT_EQ(p.cursor_row, 24);
  EXPECT_EQ(p.cursor_column, 1);
}

TEST_F(text_output, wrap_if_not_fitting_starts_a_new_line_only_for_text_that_would_not_fit) {
  struct wrap_case {
    int column;
    std::size_t length;
    bool wraps;
  };
  // A new line is made when the text would pass column 80 and the cursor is not in column 1. From
  // column 70, 11 bytes end in column 80 and fit, while 12 would end in 81.
  const wrap_case cases[] = {
      {1, 200, false},  // from column 1 nothing is gained by a new line
      {3, 14, false},   // the loading message
      {70, 11, false},  // ends exactly in column 80
      {70, 12, true},
      {80, 2, true},
      {80, 1, false},
  };
  for (const auto& c : cases) {
    screen::reset_for_tests();
    at(5, c.column);
    text_arg text(std::string(c.length, 'x'));
    wrap_if_not_fitting(text.get());
    const auto p = page();
    EXPECT_EQ(p.cursor_row, c.wraps ? 6 : 5) << "column " << c.column << ", length " << c.length;
    EXPECT_EQ(p.cursor_column, c.wraps ? 1 : c.column);
  }
}

TEST_F(text_output, wrap_if_not_fitting_does_nothing_while_a_new_line_is_held) {
  at(5, 80);
  print("x");
  text_arg text("long text");
  // The text does not fit after column 80, but the held new line will already move it to row 6; a
  // second one would leave an empty row.
  wrap_if_not_fitting(text.get());
  const auto p = page();
  EXPECT_EQ(p.cursor_row, 5);
  EXPECT_EQ(p.cursor_column, 80);
  EXPECT_TRUE(p.new_line_held);
}

TEST_F(text_output, control_bytes_move_the_cursor_instead_of_being_written) {
  struct control_case {
    const char* name;
    int row, column;
    std::string bytes;
    int want_row, want_column;
  };
  // Tab stops lie 8 columns apart (1, 9, 17 up to 73), so a tab from 75 has none left and goes to
  // the next row. Left and right cross row ends, whereas up and down stop at the edges of the
  // view.
  const control_case cases[] = {
      {"bell", 5, 5, "\a", 5, 5},
      {"tab from 1", 5, 1, "\t", 5, 9},
      {"tab from 5", 5, 5, "\t", 5, 9},
      {"tab from a stop", 5, 9, "\t", 5, 17},
      {"tab past the last stop", 5, 75, "\t", 6, 1},
      {"line feed", 5, 5, "\n", 6, 1},
      {"carriage return", 5, 5, "\r", 6, 1},
      {"home", 5, 5, "\x0b", 1, 1},
      {"right", 5, 5, "\x1c", 5, 6},
      {"right at the last column", 5, 80, "\x1c", 6, 1},
      {"left", 5, 5, "\x1d", 5, 4},
      {"left at column 1", 5, 1, "\x1d", 4, 80},
      {"up", 5, 5, "\x1e", 4, 5},
      {"up at the view top", 1, 5, "\x1e", 1, 5},
      {"down", 5, 5, "\x1f", 6, 5},
      {"down at the view bottom", 24, 5, "\x1f", 24, 5},
      {"carriage return on the view bottom scrolls", 24, 5, "\r", 24, 1},
  };
  for (const auto& c : cases) {
    screen::reset_for_tests();
    at(c.row, c.column);
    const auto before = page();
    print(c.bytes);
    const auto p = page();
    EXPECT_EQ(p.cursor_row, c.want_row) << c.name;
    EXPECT_EQ(p.cursor_column, c.want_column) << c.name;
    // The page is blank, so even the case that scrolls leaves equal cells, and any control byte
    // written as a glyph would show up here.
    EXPECT_EQ(p.cells, before.cells) << c.name << "\n" << dump(p);
  }
}

TEST_F(text_output, form_feed_clears_the_view_and_homes_the_cursor) {
  at(3, 3);
  print("top");
  at(25, 1);
  print("last row");
  at(10, 10);
  // Set after the two prints, so the cleared rows must show these colours while row 25 keeps its
  // own text.
  set_colors(2, 1, 0, 3);
  print("\x0c");
  const auto p = page();
  for (int row = 1; row <= 24; ++row) {
    EXPECT_TRUE(row_blank(p, row, screen::text_attribute(2, 1))) << "row " << row;
  }
  EXPECT_EQ(text_line(p, 25), "last row");
  EXPECT_EQ(p.cursor_row, 1);
  EXPECT_EQ(p.cursor_column, 1);
}

TEST_F(text_output, a_carriage_return_after_the_last_column_is_the_held_new_line) {
  at(5, 80);
  // "x" fills column 80 and holds a new line, which the carriage return then carries out instead
  // of adding another. That is why "y" is in row 6.
  print("x\ry");
  const auto p = page();
  EXPECT_EQ(text_line(p, 6), "y") << dump(p);
  EXPECT_EQ(p.cursor_row, 6);
  EXPECT_EQ(p.cursor_column, 2);
}

TEST_F(text_output, other_low_bytes_are_written_as_their_glyphs) {
  at(5, 1);
  // None of these four acts as a control byte here, not even 0x08, so each takes a cell and the
  // cursor ends in column 5.
  print(std::string("\x01\x08\x1b\x7f", 4));
  const auto p = page();
  EXPECT_EQ(p.character(5, 1), 0x01);
  EXPECT_EQ(p.character(5, 2), 0x08);
  EXPECT_EQ(p.character(5, 3), 0x1b);
  EXPECT_EQ(p.character(5, 4), 0x7f);
  EXPECT_EQ(p.cursor_column, 5);
}

TEST_F(text_output, cells_take_the_attribute_of_the_current_colours) {
  struct colour_case {
    std::uint32_t foreground, background;
    std::uint8_t attribute;
  };
  // The attribute joins the foreground's low four bits, the background's low three bits shifted
  // left by 4, and bit 7 for foregrounds from 16 up. For 20 on 9 that is 0x04, 0x10 and 0x80,
  // together 0x94.
  const colour_case cases[] = {
      {4, 0, 0x04}, {12, 0, 0x0C}, {7, 0, 0x07}, {0, 7, 0x70},
      {16, 0, 0x80},  // blinking black
      {31, 7, 0xFF},
      {15, 15, 0x7F},  // only three bits of the background are kept
      {20, 9, 0x94},
  };
  for (const auto& c : cases) {
    screen::reset_for_tests();
    set_colors(c.foreground, c.background, 0, 3);
    at(2, 2);
    print("A");
    EXPECT_EQ(page().attribute(2, 2), c.attribute) << c.foreground << " on " << c.background;
  }
}

TEST_F(text_output, nothing_is_printed_while_an_error_is_pending) {
  at(5, 5);
  // With an error pending, the print must neither write, end the line, nor replace the error code.
  raise_error(258);
  const auto before = page();
  print("text", true);
  const auto p = page();
  EXPECT_EQ(p.cells, before.cells);
  EXPECT_EQ(p.cursor_row, 5);
  EXPECT_EQ(p.cursor_column, 5);
  EXPECT_EQ(pending_error.load(), 258);
}

TEST_F(text_output, the_string_is_left_as_it_was) {
  text_arg text("Chargement");
  // Copies only the descriptor, so equal text pointers afterwards show that the string still uses
  // the same bytes.
  string_descriptor copy = *text.get();
  print_string(text.get(), 1);
  EXPECT_EQ(text.get()->text, copy.text);
  EXPECT_EQ(text.get()->length, copy.length);
  EXPECT_EQ(text.get()->flags, copy.flags);
  EXPECT_EQ(std::string(text.get()->text, 10), "Chargement");
}

}  // namespace
}  // namespace screen_test
