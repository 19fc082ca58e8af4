// The 192-byte page record: its word layout, what a page's settings become in it and back, and
// which settings a page refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/screen/page_record.h"

namespace screen_test {
namespace {

// Reads word number `word`, low byte first. Each byte is widened to 32 unsigned bits before its
// shift; as a plain int, a high byte such as 0xF0 shifted by 24 would not fit.
std::uint32_t word_at(const screen::page_record& r, std::size_t word) {
  return std::uint32_t{r[word * 4]} | std::uint32_t{r[word * 4 + 1]} << 8 |
         std::uint32_t{r[word * 4 + 2]} << 16 | std::uint32_t{r[word * 4 + 3]} << 24;
}

// Nearly every field holds its word number plus one, so two swapped fields cannot go unnoticed. No
// real page would accept these settings, which does not matter here because encoding and decoding
// do not check them.
screen::page_settings distinct_settings() {
  screen::page_settings s;
  s.kind = 1;
  s.width = 2;
  s.height = 3;
  s.colour_bits = 4;
  s.font = 5;
  // Four different bytes, so that their order in the record can be seen.
  s.foreground = 0xF0E0D0C6;
  s.background = 7;
  s.cursor_row = 8;
  s.cursor_column = 9;
  s.cursor_visible = 10;
  s.cursor_first_scan_line = 11;
  s.cursor_last_scan_line = 12;
  s.view_top = 13;
  s.view_bottom = 14;
  // A negative value shows that the sign survives the way through an unsigned word.
  s.new_line_held = -15;
  return s;
}

TEST(page_record, fields_sit_in_their_words_little_endian_and_the_rest_is_zero) {
  const screen::page_record r = screen::encode_page_record(distinct_settings());
  // The foreground is word 5, so its bytes are 20 to 23.
  EXPECT_EQ(r[20], 0xC6);  // foreground's low byte first
  EXPECT_EQ(r[23], 0xF0);
  // 48 words of 4 bytes make up the 192. Word 3, for example, must hold the 4 of colour_bits, and
  // the words from 15 on must be 0.
  for (std::size_t word = 0; word < 48; ++word) {
    const std::uint32_t expected = word == 5    ? 0xF0E0D0C6u
                                   : word == 14 ? static_cast<std::uint32_t>(-15)
                                   : word < 15  ? static_cast<std::uint32_t>(word + 1)
                                                : 0u;
    EXPECT_EQ(word_at(r, word), expected) << "word " << word;
  }
  EXPECT_EQ(screen::decode_page_record(r), distinct_settings());
}

TEST(page_record, unused_words_are_not_read) {
  screen::page_record r = screen::encode_page_record(distinct_settings());
  // Fills bytes 60 to 191, everything behind the 15 words in use. Decoding must still give the
  // same settings.
  for (std::size_t i = 15 * 4; i < r.size(); ++i) r[i] = 0xAB;
  EXPECT_EQ(screen::decode_page_record(r), distinct_settings());
}

// A 320×200 page of 256 colours with the 8×8 font: 25 rows, 40 columns.
std::unique_ptr<screen::page> indexed_page() {
  auto indices = screen::allocate_indices(320, 200);
  // The page takes over the index buffer, so `indices` is empty after this call.
  return screen::make_indexed_page(std::move(indices), 8, screen::vga_palette, 8, false);
}

TEST(page_record, a_page_s_settings_go_back_into_it_unchanged) {
  std::vector<std::unique_ptr<screen::page>> pages;
  pages.push_back(indexed_page());
  pages.push_back(screen::make_text_page(40, 50, 8));
  // 33 by 17 pixels are no multiple of a glyph's size: one pixel column and one line are left over
  // outside the grid.
  pages.push_back(screen::make_image_page(screen::allocate_pixels(33, 17), false));
  for (auto& p : pages) {
    // The last row is the highest the check accepts, and column 2 exists on all three pages.
    p->cursor_row = p->rows;
    p->cursor_column = 2;
    p->cursor_visible = true;
    p->new_line_held = true;
    const screen::page_settings s = screen::settings_of(*p);
    const screen::page_settings back = screen::decode_page_record(screen::encode_page_record(s));
    EXPECT_EQ(back, s);
    // Comparing the settings only shows that the record is faithful. This shows that the page
    // would also take them back.
    EXPECT_EQ(screen::check_settings(*p, back), 0);
  }
}

TEST(page_record, settings_that_do_not_fit_the_page_are_refused_and_change_nothing) {
  struct row {
    const char* name;
    // A plain function pointer is enough, because the lambdas below capture nothing.
    void (*spoil)(screen::page_settings&);
  };
  const row rows[] = {
      {"another kind", [](screen::page_settings& s) { s.kind = 0; }},
      {"another width", [](screen::page_settings& s) { s.width = 640; }},
      {"another height", [](screen::page_settings& s) { s.height = 199; }},
      {"another depth", [](screen::page_settings& s) { s.colour_bits = 4; }},
      {"a font we lack", [](screen::page_settings& s) { s.font = 9; }},
      {"no font at all", [](screen::page_settings& s) { s.font = 0; }},
      {"a colour beyond 256", [](screen::page_settings& s) { s.foreground = 256; }},
      {"a background beyond 256", [](screen::page_settings& s) { s.background = 300; }},
      {"row 0", [](screen::page_settings& s) { s.cursor_row = 0; }},
      {"a row below the grid", [](screen::page_settings& s) { s.cursor_row = 26; }},
      {"a row below the grid of the font asked for",
       [](screen::page_settings& s) {
         // Row 13 fits the 25 rows of the page's own 8-line font but not the grid of the font
         // asked for, so the limit must follow the new font.
         s.font = 16;
         s.cursor_row = 13;  // 200 lines hold 12 rows of 16
       }},
      {"column 41", [](screen::page_settings& s) { s.cursor_column = 41; }},
      {"visibility 2", [](screen::page_settings& s) { s.cursor_visible = 2; }},
      {"scan line 32", [](screen::page_settings& s) { s.cursor_last_scan_line = 32; }},
      {"scan line -1", [](screen::page_settings& s) { s.cursor_first_scan_line = -1; }},
      {"a view upside down",
       [](screen::page_settings& s) {
         // Both rows lie within the grid; only their order is wrong.
         s.view_top = 10;
         s.view_bottom = 9;
       }},
      {"a view below the grid", [](screen::page_settings& s) { s.view_bottom = 26; }},
      {"a held flag of 7", [](screen::page_settings& s) { s.new_line_held = 7; }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new page for every case, so no case can lean on what an earlier one left.
    auto p = indexed_page();
    screen::page_settings s = screen::settings_of(*p);
    r.spoil(s);
    // Taken from the page and not from `s`, which is already spoiled.
    const screen::page_settings before = screen::settings_of(*p);
    EXPECT_EQ(screen::apply_settings(*p, s), 5);
    // Settings are applied as a whole or not at all: the valid fields next to the bad one must not
    // have reached the page.
    EXPECT_EQ(screen::settings_of(*p), before);
  }
}

TEST(page_record, text_pages_take_backgrounds_0_to_7_and_blinking_foregrounds) {
  auto p = screen::make_text_page(80, 25);
  screen::page_settings s = screen::settings_of(*p);
  // 31 is the highest foreground, colour 15 plus 16 for blinking. The next number, 32, is refused
  // below.
  s.foreground = 31;
  s.background = 7;
  EXPECT_EQ(screen::apply_settings(*p, s), 0);
  s.background = 8;
  EXPECT_EQ(screen::apply_settings(*p, s), 5);
  // Puts the background back in range, so that the refusal below can only come from the
  // foreground.
  s.background = 0;
  s.foreground = 32;
  EXPECT_EQ(screen::apply_settings(*p, s), 5);
}

TEST(page_record, a_built_in_font_is_taken_and_a_loaded_one_keeps_the_page_s) {
  auto p = indexed_page();
  screen::page_settings s = screen::settings_of(*p);
  s.font = 16;
  // The view has to shrink together with the font change: 200 lines hold 25 rows of 8 but only 12
  // of 16, and a view below the grid is refused.
  s.view_bottom = 11;  // within the 12 rows of that font
  ASSERT_EQ(screen::apply_settings(*p, s), 0);
  EXPECT_EQ(p->cell_height, 16);
  EXPECT_EQ(p->rows, 12);
  // 40 is accepted while the page keeps its 16 lines, in contrast to the heights 9 and 0, which
  // are refused in the test above.
  s.font = 40;  // a font the run that wrote the file had loaded
  ASSERT_EQ(screen::apply_settings(*p, s), 0);
  EXPECT_EQ(p->cell_height, 16);
}

}  // namespace
}  // namespace screen_test
