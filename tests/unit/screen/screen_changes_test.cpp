// The whole-screen changes a chained start asks for: text sizes, new images, fonts, palettes,
// and loading a page's pixels with its settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/screen/display_source.h"
#include "runtime/screen/page_loading.h"
#include "runtime/screen/screen_changes.h"
#include "tests/unit/screen/screen_fixture.h"

namespace screen_test {
namespace {

using screen_changes = screen_fixture;

// Each test changes the whole screen through one call, then reads the result back through
// inspect_screen, inspect_page or the fixture's page(). The screen is shared global state, so the
// fixture resets it before a test, and loops whose rows must not see each other's changes reset it
// again. A call returns 0 when it succeeds, 5 for a size, kind or page it refuses, and 258 for a
// font height it does not know. The refusal cases also check what must stay untouched.
constexpr std::size_t generous = std::size_t{64} << 20;

void choose_mode(std::int32_t mode) { set_screen(mode, 0, 0, 0, 0, 1); }

TEST_F(screen_changes, a_text_size_takes_the_font_that_fills_the_mode) {
  struct row {
    std::int32_t mode, columns, rows;
    std::int32_t error, width, height, font;
  };
  // The font is the one whose height gives the asked row count. Mode 0 lets the picture height
  // follow the font (43 rows of 8 make 344 lines), while a graphics mode keeps its own height and
  // may leave lines over: mode 9 stays at 350. In mode 13, 200 lines hold 25, 14 or 12 rows with
  // fonts 8, 14 and 16, so 13 rows has no font.
  const row rows[] = {
      {0, 40, 25, 0, 320, 400, 16},  {0, 80, 50, 0, 640, 400, 8},  {0, 80, 43, 0, 640, 344, 8},
      {0, 80, 30, 0, 640, 480, 16},  {0, 81, 25, 5, 0, 0, 0},      {0, 80, 24, 5, 0, 0, 0},
      {0, 0, 0, 5, 0, 0, 0},         {12, 80, 60, 0, 640, 480, 8}, {12, 40, 30, 5, 0, 0, 0},
      {9, 80, 43, 0, 640, 350, 8},   {13, 40, 25, 0, 320, 200, 8}, {13, 40, 12, 0, 320, 200, 16},
      {13, 40, 14, 0, 320, 200, 14}, {13, 40, 13, 5, 0, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("mode " + std::to_string(r.mode) + ", " + std::to_string(r.columns) + "x" +
                 std::to_string(r.rows));
    screen::reset_for_tests();
    choose_mode(r.mode);
    // Four bytes take the cursor from column 1 to 5, so column 5 afterwards proves that the screen
    // was kept, and column 1 that it was made anew.
    print("gone");
    EXPECT_EQ(screen::change_text_size(r.columns, r.rows), r.error);
    const auto p = page();
    if (r.error) {
      EXPECT_EQ(p.cursor_column, 5) << "the screen stays as it was";
      continue;
    }
    EXPECT_EQ(p.columns, r.columns);
    EXPECT_EQ(p.rows, r.rows);
    EXPECT_EQ(p.pixel_width, r.width);
    EXPECT_EQ(p.pixel_height, r.height);
    EXPECT_EQ(p.cell_height, r.font);
    EXPECT_EQ(p.cursor_column, 1) << "the mode is made anew";
    EXPECT_EQ(screen::inspect_screen().mode, r.mode);
  }
}

TEST_F(screen_changes, an_image_screen_has_no_text_size_to_change) {
  set_screen(screen::add_image_32(patterned_pixels(64, 64)), 0, 0, 0, 0, 1);
  // 8×4 is exactly what 64×64 pixels hold in cells of 8×16, so the refusal comes from the screen
  // being an image and not from a size that does not fit.
  EXPECT_EQ(screen::change_text_size(8, 4), 5);
}

TEST_F(screen_changes, a_new_image_of_each_kind_becomes_the_only_page) {
  struct row {
    std::int32_t kind, width, height;
    screen::page_kind page_kind;
    std::int32_t colour_bits, pixel_width, pixel_height, font;
  };
  // Kind 0 measures its size in cells, so 20×10 becomes 20·8 by 10·16, or 160×160 pixels. The
  // other kinds take pixels.
  const row rows[] = {
      {32, 100, 50, screen::page_kind::rgba32, 32, 100, 50, 16},
      {256, 64, 48, screen::page_kind::indexed, 8, 64, 48, 16},
      {13, 64, 48, screen::page_kind::indexed, 8, 64, 48, 8},
      {12, 64, 48, screen::page_kind::indexed, 4, 64, 48, 16},
      {1, 64, 48, screen::page_kind::indexed, 2, 64, 48, 8},
      {2, 64, 48, screen::page_kind::indexed, 1, 64, 48, 8},
      {0, 20, 10, screen::page_kind::text, 4, 160, 160, 16},  // text cells
  };
  for (const row& r : rows) {
    SCOPED_TRACE("kind " + std::to_string(r.kind));
    screen::reset_for_tests();
    ASSERT_EQ(screen::show_new_image(r.kind, r.width, r.height, generous), 0);
    const auto p = page();
    EXPECT_EQ(p.kind, r.page_kind);
    EXPECT_EQ(p.colour_bits, r.colour_bits);
    EXPECT_EQ(p.pixel_width, r.pixel_width);
    EXPECT_EQ(p.pixel_height, r.pixel_height);
    EXPECT_EQ(p.cell_height, r.font);
    EXPECT_EQ(p.view_top, 1);
    const auto s = screen::inspect_screen();
    // Even when the kind is a mode number such as 13, the screen counts as an image and reports
    // mode -1.
    EXPECT_EQ(s.mode, -1);
    EXPECT_EQ(s.page_count, 1);
  }
}

TEST_F(screen_changes, a_new_image_is_blank_and_replacing_it_frees_it) {
  ASSERT_EQ(screen::show_new_image(32, 8, 8, generous), 0);
  // Index 63 is the last of the 8×8 pixels, and a blank 32-bit image is opaque black, not zero.
  EXPECT_EQ(page().pixels->data[63], 0xFF000000u);
  const auto source = screen::take_display_source(0);
  ASSERT_TRUE(source);
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const screen::pixel_buffer>>(source->content));
  // Slot 2 is the first one an image can have.
  EXPECT_TRUE(screen::image_in_use(-2));
  choose_mode(13);
  // The slot is free although `source` still shares the pixel buffer, so a display holding the old
  // picture does not keep the handle in use.
  EXPECT_FALSE(screen::image_in_use(-2));
}

TEST_F(screen_changes, new_images_the_screen_cannot_be_are_refused) {
  struct row {
    const char* name;
    std::int32_t kind, width, height;
    std::size_t limit;
  };
  // The limit counts the frame at four bytes per pixel. 1025×1024 needs 4,198,400 bytes against
  // 4,194,304, and 65×32 cells make 520×512 pixels, or 1,064,960 bytes against 1,048,576.
  const row rows[] = {
      {"a mode no PC has", 3, 10, 10, generous},
      {"a hardware image", 33, 10, 10, generous},
      {"kind 14", 14, 10, 10, generous},
      {"a negative kind", -1, 10, 10, generous},
      {"no width", 32, 0, 10, generous},
      {"a negative height", 256, 10, -5, generous},
      {"a frame above the limit", 32, 1025, 1024, 4u << 20},
      {"text cells whose frame is above the limit", 0, 65, 32, 1u << 20},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(screen::show_new_image(r.kind, r.width, r.height, r.limit), 5);
    EXPECT_EQ(screen::inspect_screen().mode, 0);
  }
  EXPECT_EQ(screen::show_new_image(32, 1024, 1024, 4u << 20), 0) << "right at the limit";
}

TEST_F(screen_changes, fonts_are_named_by_their_height) {
  for (const std::int32_t font : {8, 14, 16}) {
    EXPECT_EQ(screen::change_write_page_font(font), 0);
    EXPECT_EQ(page().cell_height, font);
    EXPECT_EQ(page().pixel_height, 25 * font) << "a text page keeps its cells";
  }
  for (const std::int32_t font : {0, 9, 15, 17, 32, 99, -8}) {
    EXPECT_EQ(screen::change_write_page_font(font), 258) << font;
  }
  // The accepted loop ended with 16, so this shows that none of the refused heights changed the
  // page.
  EXPECT_EQ(page().cell_height, 16);
}

TEST_F(screen_changes, a_font_change_keeps_the_cursor_and_view_on_the_new_grid) {
  choose_mode(12);  // 30 rows of 16 lines, view 1-29
  locate_cursor(29, 80, 0, 0, 0, 3);
  // 480 lines now hold 60 rows. Row 29 still exists on that grid, so the cursor stays where it
  // was.
  ASSERT_EQ(screen::change_write_page_font(8), 0);
  EXPECT_EQ(page().rows, 60);
  EXPECT_EQ(page().cursor_row, 29);
  ASSERT_EQ(screen::change_write_page_font(16), 0);
  ASSERT_EQ(screen::change_write_page_font(8), 0);
  choose_mode(13);
  locate_cursor(24, 1, 0, 0, 0, 1);
  ASSERT_EQ(screen::change_write_page_font(16), 0);  // 200 lines: 12 rows
  EXPECT_EQ(page().rows, 12);
  // Row 24 is gone from a grid of 12 rows, so the cursor is pulled to the last one. The view has
  // to shrink as well, or the print below could write outside the page.
  EXPECT_EQ(page().cursor_row, 12);
  EXPECT_LE(page().view_bottom, 12);
  print("still writes", true);
  EXPECT_EQ(pending_error.load(), 0);
}

TEST_F(screen_changes, a_palette_goes_to_its_page_and_is_shown) {
  choose_mode(7);
  screen::colour_table colours{};
  // Entry 5 becomes 0xFF050505; the top byte is set so that the check below can see it dropped.
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | (i * 0x010101u);
  const std::uint64_t counter = screen::change_counter();
  ASSERT_EQ(screen::change_palette(0, colours), 0);
  EXPECT_EQ(page().palette[5], 0x050505u) << "kept as 0x00RRGGBB";
  EXPECT_GT(screen::change_counter(), counter);
  EXPECT_EQ(screen::inspect_page(1).palette[5], 0xAA00AAu) << "other pages keep theirs";
  EXPECT_EQ(screen::change_palette(8, colours), 5);
}

TEST_F(screen_changes, a_page_takes_its_raw_pixels_and_settings_only_when_both_fit) {
  choose_mode(7);
  // Raw indexed pixels take one byte each, and 0x3C needs more than the page's 4 bits, so a load
  // has to cut it to 0x0C.
  std::vector<std::uint8_t> raw(320 * 200, 0x3C);
  screen::page_settings settings;
  settings.kind = screen::record_kind_indexed;
  settings.width = 320;
  settings.height = 200;
  settings.colour_bits = 4;
  settings.font = 8;
  settings.foreground = 2;
  settings.cursor_row = 4;
  settings.view_bottom = 24;
  // Encoded before the foreground is spoiled below, so that this record stays valid for the load
  // that must succeed.
  const screen::page_record good = screen::encode_page_record(settings);

  EXPECT_EQ(screen::page_raw_bytes(2), 64000u);
  EXPECT_EQ(screen::page_raw_bytes(8), std::nullopt);
  EXPECT_EQ(screen::load_page(2, std::span(raw).first(63999), good), 5);
  EXPECT_EQ(screen::load_page(9, raw, good), 5);
  // A page of 4 colour bits has colours 0 to 15. Here the pixels fit and only the record is wrong,
  // so the record must be checked before pixels are copied.
  settings.foreground = 16;
  EXPECT_EQ(screen::load_page(2, raw, screen::encode_page_record(settings)), 5);
  EXPECT_EQ(screen::inspect_page(2).indices->data[0], 0) << "a refused page loads nothing";
  EXPECT_EQ(screen::inspect_screen().write_page, 0);

  set_screen(7, 0, 0, 5, 0, 1 | 8);
  ASSERT_EQ(screen::load_page(2, raw, good), 0);
  const auto p = screen::inspect_page(2);
  EXPECT_EQ(p.indices->data[0], 0x0C) << "cut to 16 colours";
  EXPECT_EQ(p.foreground, 2u);
  EXPECT_EQ(p.cursor_row, 4);
  const auto s = screen::inspect_screen();
  EXPECT_EQ(s.write_page, 2);
  EXPECT_EQ(s.shown_page, 0);
}

TEST_F(screen_changes, page_sizes_follow_the_screen) {
  EXPECT_EQ(screen::page_raw_bytes(0), 4000u) << "80×25 cells of two bytes";
  EXPECT_EQ(screen::page_raw_bytes(7), 4000u);
  ASSERT_EQ(screen::change_text_size(40, 25), 0);
  EXPECT_EQ(screen::page_raw_bytes(0), 2000u);
  choose_mode(12);
  // One byte per pixel, even in a 16-colour mode: 307,200 bytes. A 32-bit image takes four.
  EXPECT_EQ(screen::page_raw_bytes(0), 640u * 480u);
  EXPECT_EQ(screen::page_raw_bytes(1), std::nullopt);
  ASSERT_EQ(screen::show_new_image(32, 30, 20, generous), 0);
  EXPECT_EQ(screen::page_raw_bytes(0), 30u * 20u * 4u);
}

}  // namespace
}  // namespace screen_test
