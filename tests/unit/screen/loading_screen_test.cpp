// The calls of the loading screen, made as the program makes them, and what they leave.
#include <gtest/gtest.h>

#include <string>

#include "tests/unit/screen/screen_fixture.h"

namespace screen_test {
namespace {

// Attribute bytes on a black background: the low four bits are the foreground number, so colour 12
// gives 0x0C.
constexpr std::uint8_t grey = 0x07, red = 0x04, bright_red = 0x0C;

// The two helpers replay the program's calls in their order. show_message must come first, as
// letter_pass sets no colour and relies on the one that show_message leaves behind.
class loading_screen : public screen_fixture {
 protected:
  // Source lines 1 to 8 of the program, as far as the screen sees them.
  static void show_message() {
    clear_screen(0, 0, 0);
    clear_screen(0, 0, 0);
    set_colors(4, 0, 0, 1);
    locate_cursor(3, 3, 0, 0, 0, 3);
    text_arg message("Chargement ...");
    // The check comes before the print because it decides on which line the text starts. The 14
    // characters from column 3 end at column 16 of 80, so no wrap is expected.
    wrap_if_not_fitting(message.get());
    // The 0 leaves the cursor behind the text. The empty text printed with 1 below then ends the
    // line, which puts the cursor at row 4, column 1.
    print_string(message.get(), 0);
    text_arg empty("");
    print_string(empty.get(), 1);
    // Set after the message is printed, so the message stays red and only the letters printed over
    // it later turn bright red.
    set_colors(12, 0, 0, 1);
  }
  // One pass of the counting loop after its wait.
  static void letter_pass(int letters) {
    locate_cursor(3, 3, 0, 0, 0, 3);
    // Passes 1 to 10 give "C" up to "Chargement". This string has no space before its dots, unlike
    // the message, but the passes stop before that point.
    text_arg text(std::string("Chargement...").substr(0, letters));
    wrap_if_not_fitting(text.get());
    print_string(text.get(), 0);
  }
};

TEST_F(loading_screen, start_up_screen_is_blank_grey_on_black_with_hidden_cursor) {
  const auto p = page();
  EXPECT_EQ(p.kind, screen::page_kind::text);
  EXPECT_EQ(p.columns, 80);
  EXPECT_EQ(p.rows, 25);
  for (int row = 1; row <= 25; ++row) EXPECT_TRUE(row_blank(p, row, grey)) << "row " << row;
  EXPECT_EQ(p.cursor_row, 1);
  EXPECT_EQ(p.cursor_column, 1);
  EXPECT_FALSE(p.cursor_visible);
  EXPECT_EQ(p.view_top, 1);
  EXPECT_EQ(p.view_bottom, 24);
  EXPECT_EQ(p.foreground, 7u);
  EXPECT_EQ(p.background, 0u);
}

TEST_F(loading_screen, message_is_red_at_row_3_and_the_cursor_on_the_next_line) {
  show_message();
  const auto p = page();
  EXPECT_EQ(pending_error.load(), 0);
  EXPECT_EQ(text_line(p, 3), "  Chargement ...") << dump(p);
  EXPECT_EQ(attributes(p, 3, 3, 16), std::vector<std::uint8_t>(14, red));
  // Moving the cursor to column 3 must not colour the cells it skips, nor may the red run on past
  // the text.
  EXPECT_EQ(p.attribute(3, 1), grey);
  EXPECT_EQ(p.attribute(3, 17), grey);
  for (int row = 1; row <= 25; ++row) {
    if (row == 3) continue;
    EXPECT_TRUE(row_blank(p, row, grey)) << "row " << row << "\n" << dump(p);
  }
  EXPECT_EQ(p.cursor_row, 4);
  EXPECT_EQ(p.cursor_column, 1);
  EXPECT_EQ(p.foreground, 12u);
}

TEST_F(loading_screen, each_pass_turns_one_more_letter_bright_red_and_the_dots_stay_red) {
  show_message();
  for (int letters = 1; letters <= 10; ++letters) {
    letter_pass(letters);
    const auto p = page();
    ASSERT_EQ(text_line(p, 3), "  Chargement ...") << "pass " << letters << "\n" << dump(p);
    for (int column = 3; column <= 16; ++column) {
      // In pass 4, columns 3 to 6 are bright red and 7 to 16 still red.
      const std::uint8_t expected = column < 3 + letters ? bright_red : red;
      EXPECT_EQ(p.attribute(3, column), expected) << "pass " << letters << ", column " << column;
    }
    EXPECT_EQ(p.cursor_row, 3);
    // The text ends without a new line, so the cursor stands just behind the last letter printed.
    EXPECT_EQ(p.cursor_column, letters + 3);
  }
  EXPECT_EQ(pending_error.load(), 0);
}

}  // namespace
}  // namespace screen_test
