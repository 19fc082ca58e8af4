// set_screen with a mode number: each mode's pages as a PC of that mode has them (size, colours,
// font, page count), the numbers no mode has, page numbers, and flipping pages within a mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "runtime/screen/display_source.h"
#include "tests/unit/screen/screen_fixture.h"

namespace screen_test {
namespace {

using modes = screen_fixture;

// Mask 1 gives the mode alone; the page arguments do not count.
void choose_mode(std::int32_t mode) { set_screen(mode, 0, 0, 0, 0, 1); }

// The fields depend on each other: glyphs are 8 pixels wide, so columns are width / 8 and rows are
// height / font. Mode 9 has 640 / 8 = 80 columns and 350 / 14 = 25 rows. A new entry has to keep
// to this.
struct pc_mode {
  std::int32_t number;
  std::int32_t width;   // pixels
  std::int32_t height;
  // A count, so the highest valid colour number is one less.
  std::uint32_t colours;
  std::int32_t font;    // glyph height
  // Also a count: pages are numbered from 0 to pages - 1.
  std::int32_t pages;
  std::int32_t columns; // text grid
  std::int32_t rows;
};

// What a PC shows in each mode.
constexpr pc_mode pc_modes[] = {
    {0, 640, 400, 16, 16, 8, 80, 25},  {1, 320, 200, 4, 8, 1, 40, 25},
    {2, 640, 200, 2, 8, 1, 80, 25},    {7, 320, 200, 16, 8, 8, 40, 25},
    {8, 640, 200, 16, 8, 4, 80, 25},   {9, 640, 350, 16, 14, 2, 80, 25},
    {10, 640, 350, 4, 14, 2, 80, 25},  {11, 640, 480, 2, 16, 1, 80, 30},
    {12, 640, 480, 16, 16, 1, 80, 30}, {13, 320, 200, 256, 8, 1, 40, 25},
};

TEST_F(modes, each_mode_has_the_size_colours_font_and_pages_of_its_pc_mode) {
  for (const pc_mode& m : pc_modes) {
    SCOPED_TRACE("mode " + std::to_string(m.number));
    // Every mode starts from the start-up screen, so colours and page numbers left by the mode
    // before it cannot affect the checks.
    screen::reset_for_tests();
    core::reset_errors_for_tests();
    if (m.number == 0) choose_mode(13);  // so that mode 0 is really made
    choose_mode(m.number);
    ASSERT_EQ(pending_error.load(), 0);
    const auto p = page();
    EXPECT_EQ(p.kind, m.number == 0 ? screen::page_kind::text : screen::page_kind::indexed);
    EXPECT_EQ(p.pixel_width, m.width);
    EXPECT_EQ(p.pixel_height, m.height);
    EXPECT_EQ(p.cell_height, m.font);
    EXPECT_EQ(p.columns, m.columns);
    EXPECT_EQ(p.rows, m.rows);
    EXPECT_EQ(screen::inspect_screen().page_count, m.pages);
    EXPECT_EQ(screen::inspect_screen().mode, m.number);

    // The colour count: the highest colour is taken, the next refused.
    set_colors(m.colours - 1, m.colours - 1, 0, 3);
    EXPECT_EQ(pending_error.load(), 0);
    if (m.number != 0) {  // the text screen's foreground goes on to the blinking colours
      // Mask 1 tries the foreground alone and mask 2 below the background alone, so each has to be
      // refused by its own check. In mode 1, with 4 colours, 3 was taken above and 4 is refused
      // here.
      set_colors(m.colours, 0, 0, 1);
      EXPECT_EQ(pending_error.load(), 5);
      core::reset_errors_for_tests();
      set_colors(0, m.colours, 0, 2);
      EXPECT_EQ(pending_error.load(), 5);
      core::reset_errors_for_tests();
    }

    // The last page exists, the one after it does not.
    set_screen(m.number, 0, m.pages - 1, m.pages - 1, 0, 1 | 4 | 8);
    EXPECT_EQ(pending_error.load(), 0);
    EXPECT_EQ(screen::inspect_screen().write_page, m.pages - 1);
    // Bit 4 gives the page to write and bit 8 the page to show. Each is tried without the other,
    // so one check cannot stand in for both.
    for (const std::uint32_t passed : {1u | 4u, 1u | 8u}) {
      // Clears the error of the pass before, which would otherwise satisfy the check below.
      core::reset_errors_for_tests();
      set_screen(m.number, 0, m.pages, m.pages, 0, passed);
      EXPECT_EQ(pending_error.load(), 5) << "passed " << passed;
    }
  }
}

TEST_F(modes, the_palettes_start_as_a_pc_s_do) {
  struct row {
    std::int32_t mode;
    std::uint32_t entry;
    std::uint32_t colour;
  };
  // Palette entries are 0xRRGGBB with nothing in the top byte, so entry 4 of mode 7 is a dark red.
  const row rows[] = {
      {1, 1, 0x55FFFF}, {1, 3, 0xFFFFFF}, {2, 1, 0xFFFFFF}, {7, 4, 0xAA0000},
      {12, 12, 0xFF5555}, {10, 3, 0xFFFFFF}, {11, 1, 0xFFFFFF},
      // The VGA's 256: greys from 16, the hue runs from 32, black at the end.
      {13, 15, 0xFFFFFF}, {13, 16, 0x000000}, {13, 31, 0xFFFFFF}, {13, 32, 0x0000FF},
      {13, 40, 0xFF0000}, {13, 48, 0x00FF00}, {13, 248, 0x000000},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("mode " + std::to_string(r.mode) + " entry " + std::to_string(r.entry));
    choose_mode(r.mode);
    EXPECT_EQ(page().palette[r.entry], r.colour);
  }
}

TEST_F(modes, numbers_no_mode_has_raise_5_and_keep_the_screen) {
  // The text makes the page differ from a fresh one, so a screen rebuilt by a refused call would
  // show up in the cells.
  print("text");
  const auto before = page();
  // 3 to 6 lie in the gap between modes 2 and 7, and 14 is just past the last mode.
  for (int mode : {3, 4, 5, 6, 14, 255, 256, INT32_MAX}) {
    core::reset_errors_for_tests();
    choose_mode(mode);
    EXPECT_EQ(pending_error.load(), 5) << "mode " << mode;
    EXPECT_EQ(page().cells, before.cells);
    EXPECT_EQ(screen::inspect_screen().mode, 0);
  }
}

TEST_F(modes, page_numbers_must_name_pages_of_the_screen) {
  // The text screen has pages 0 to 7, so these are the nearest numbers on either side.
  for (const std::int32_t bad : {-1, 8}) {
    core::reset_errors_for_tests();
    // Without bit 1 the mode does not count, so the call only picks a page of the present screen.
    // The second call does the same with bit 8 for the page shown.
    set_screen(0, 0, bad, 0, 0, 4);
    EXPECT_EQ(pending_error.load(), 5) << bad;
    core::reset_errors_for_tests();
    set_screen(0, 0, 0, bad, 0, 8);
    EXPECT_EQ(pending_error.load(), 5) << bad;
  }
  core::reset_errors_for_tests();
  // Two different numbers, so a mix-up of the page written and the page shown would be noticed.
  set_screen(0, 0, 7, 3, 0, 4 | 8);
  EXPECT_EQ(pending_error.load(), 0);
  EXPECT_EQ(screen::inspect_screen().write_page, 7);
  EXPECT_EQ(screen::inspect_screen().shown_page, 3);
}

TEST_F(modes, flipping_pages_within_a_mode_keeps_what_they_hold) {
  choose_mode(7);
  set_screen(7, 0, 1, 0, 0, 1 | 4 | 8);  // write page 1, show page 0
  // Read after the flip above, so that only the print can move it.
  const std::uint64_t counter = screen::change_counter();
  print("drawn on page 1");
  EXPECT_EQ(screen::change_counter(), counter) << "page 1 is not shown";
  set_screen(7, 0, 0, 1, 0, 1 | 4 | 8);  // show it
  // Showing another page changes the picture even though nothing is drawn, so the counter must
  // rise.
  EXPECT_GT(screen::change_counter(), counter);
  const auto shown = screen::inspect_shown_page();
  // The first 320 * 8 pixels are text row 1 in the 8-line font, and 15 is the colour the text was
  // drawn in. The page shown is asked for because page 0 is the one being written again.
  EXPECT_NE(std::count(shown.indices->data.get(), shown.indices->data.get() + 320 * 8, 15), 0)
      << "the text drawn on page 1 is still there";
  EXPECT_EQ(screen::inspect_screen().write_page, 0);
}

TEST_F(modes, another_mode_frees_the_screen_before_it) {
  const image_handle image = screen::add_image_32(patterned_pixels(32, 32));
  set_screen(image, 0, 0, 0, 0, 1);
  choose_mode(12);
  // The image stops being the screen once mode 12 takes over, so it must no longer count as in
  // use.
  EXPECT_FALSE(screen::image_in_use(image));
  print("x");
  choose_mode(0);
  EXPECT_EQ(page().kind, screen::page_kind::text);
  // The "x" printed in mode 12 must not come along into the new text screen.
  EXPECT_TRUE(row_blank(page(), 1, 0x07));
}

TEST_F(modes, the_display_gets_the_page_shown_as_indexes_and_its_palette) {
  choose_mode(10);
  const auto source = screen::take_display_source(0);
  ASSERT_TRUE(source);
  const auto* indexed = std::get_if<screen::indexed_snapshot>(&source->content);
  // Has to be fatal, as the lines below read through the pointer.
  ASSERT_NE(indexed, nullptr);
  // Four colours need 2 bits, though each pixel index is still stored in an element of its own.
  EXPECT_EQ(indexed->colour_bits, 2);
  EXPECT_EQ(indexed->pixels->width, 640);
  EXPECT_EQ(indexed->pixels->height, 350);
  EXPECT_EQ(indexed->palette[3], 0xFFFFFFu);
  EXPECT_EQ(indexed->pixels.get(), screen::inspect_shown_page().indices.get())
      << "shared, not copied";
}

}  // namespace
}  // namespace screen_test
