// set_screen: images by handle and mode 0 anew; and what the display thread is handed of the
// page shown. The other modes are in modes_test.cpp.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/screen/display_source.h"
#include "runtime/screen/images.h"
#include "tests/unit/screen/screen_fixture.h"

namespace screen_test {
namespace {

using set_screen_to = screen_fixture;

// Puts images and mode 0 on the screen with set_screen, then checks both the page state and what
// take_display_source hands out. Handles are negative and begin at -2, and an image that was the
// screen is freed when another screen replaces it. The change counter joins the two sides:
// take_display_source returns nothing while the counter equals the one passed in, so tests pass 0
// for a first take and the last seen counter after that.
void show(image_handle handle) { set_screen(handle, 0, 0, 0, 0, 1); }

TEST_F(set_screen_to, a_handle_that_names_no_image_raises_258_and_keeps_the_screen) {
  locate_cursor(3, 3, 0, 0, 0, 3);
  print("kept");
  const auto before = page();
  const image_handle freed = screen::add_image_32(patterned_pixels(8, 16));
  show(freed);
  set_screen(0, 0, 0, 0, 0, 1);  // frees the image that was the screen
  core::reset_errors_for_tests();
  // The text screen was made anew, so the same text is printed at the same place again to make its
  // cells comparable with `before`.
  locate_cursor(3, 3, 0, 0, 0, 3);
  print("kept");

  // These cover a reserved slot, a handle that was valid once, slots that were not filled, and
  // INT32_MIN, whose negation does not fit in 32 bits.
  for (image_handle handle : {-1, freed, -3, -1000, INT32_MIN}) {
    // Clearing the error makes each 258 belong to this handle and not to the one before.
    core::reset_errors_for_tests();
    const std::uint64_t counter = screen::change_counter();
    show(handle);
    EXPECT_EQ(pending_error.load(), 258) << "handle " << handle;
    const auto p = page();
    EXPECT_EQ(p.kind, screen::page_kind::text);
    EXPECT_EQ(p.cells, before.cells);
    EXPECT_EQ(screen::change_counter(), counter);
  }
}

TEST_F(set_screen_to, slots_0_and_1_are_never_handed_out) {
  for (int i = 0; i < 5; ++i) {
    const image_handle handle = screen::add_image_32(patterned_pixels(4, 4));
    EXPECT_LE(handle, -2);
  }
  EXPECT_FALSE(screen::image_in_use(-1));
  EXPECT_FALSE(screen::image_in_use(0));
  // A null picture gets -1, the handle of a reserved slot, which names no image.
  EXPECT_EQ(screen::add_image_32(nullptr), -1);
}

TEST_F(set_screen_to, an_image_becomes_the_only_page_shown_and_written_with_its_own_state) {
  // Colours and cursor differ from the defaults, so the checks below would notice if the image
  // page inherited them from the text page.
  set_colors(4, 1, 0, 3);
  locate_cursor(10, 20, 0, 0, 0, 3);
  const auto pixels = patterned_pixels(100, 50);
  // Kept to compare addresses: the page must use the caller's buffer itself, not a copy.
  const screen::pixel_buffer* raw = pixels.get();
  const image_handle handle = screen::add_image_32(pixels);
  const std::uint64_t counter = screen::change_counter();
  show(handle);
  EXPECT_EQ(pending_error.load(), 0);
  for (const auto& p : {screen::inspect_write_page(), screen::inspect_shown_page()}) {
    EXPECT_EQ(p.kind, screen::page_kind::rgba32);
    EXPECT_EQ(p.pixels.get(), raw);
    EXPECT_EQ(p.foreground, 0xFFFFFFFFu);
    EXPECT_EQ(p.background, 0xFF000000u);
    EXPECT_EQ(p.cursor_row, 1);
    EXPECT_EQ(p.cursor_column, 1);
  }
  EXPECT_GT(screen::change_counter(), counter);
  EXPECT_TRUE(screen::image_in_use(handle));
}

TEST_F(set_screen_to, the_next_frame_is_built_even_when_the_pixels_are_the_same) {
  // Both pictures have equal pixels, so only the change counter can tell the display that the
  // screen was replaced.
  const image_handle first = screen::add_image_32(patterned_pixels(16, 16));
  const image_handle second = screen::add_image_32(patterned_pixels(16, 16));
  show(first);
  const auto seen = screen::take_display_source(0);
  ASSERT_TRUE(seen);
  EXPECT_FALSE(screen::take_display_source(seen->change_counter));
  show(second);
  const auto next = screen::take_display_source(seen->change_counter);
  ASSERT_TRUE(next);
  EXPECT_NE(next->change_counter, seen->change_counter);
}

TEST_F(set_screen_to, an_image_replaced_as_the_screen_is_freed_and_its_slot_reused) {
  const image_handle first = screen::add_image_32(patterned_pixels(16, 16));
  const image_handle second = screen::add_image_32(patterned_pixels(16, 16));
  show(first);
  show(second);
  EXPECT_FALSE(screen::image_in_use(first));
  EXPECT_TRUE(screen::image_in_use(second));
  // The freed slot is given out again, so an old handle can later name a different image.
  EXPECT_EQ(screen::add_image_32(patterned_pixels(4, 4)), first);
}

TEST_F(set_screen_to, the_image_that_is_already_the_screen_survives_being_set_again) {
  const image_handle handle = screen::add_image_32(patterned_pixels(16, 16));
  show(handle);
  // Here the outgoing and the incoming image are the same. Freeing the old screen without noticing
  // that would destroy the new one.
  show(handle);
  EXPECT_EQ(pending_error.load(), 0);
  EXPECT_TRUE(screen::image_in_use(handle));
  EXPECT_EQ(page().kind, screen::page_kind::rgba32);
  print("still writable");
  EXPECT_EQ(pending_error.load(), 0);
}

TEST_F(set_screen_to, a_hardware_image_cannot_be_the_screen) {
  const image_handle handle = screen::add_hardware_image(patterned_pixels(16, 16));
  EXPECT_LE(handle, -2);
  show(handle);
  // The handle does name an image, so the error is 5 and not the 258 of an unknown handle.
  EXPECT_EQ(pending_error.load(), 5);
  EXPECT_EQ(page().kind, screen::page_kind::text);
}

TEST_F(set_screen_to, mode_0_makes_the_start_up_text_screen_anew) {
  const image_handle handle = screen::add_image_32(patterned_pixels(16, 16));
  show(handle);
  set_colors(0xFF112233, 0, 0, 1);
  set_screen(0, 0, 0, 0, 0, 1);
  EXPECT_EQ(pending_error.load(), 0);
  const auto p = page();
  EXPECT_EQ(p.kind, screen::page_kind::text);
  EXPECT_EQ(p.columns, 80);
  EXPECT_EQ(p.rows, 25);
  EXPECT_EQ(p.foreground, 7u);
  EXPECT_TRUE(row_blank(p, 1, 0x07));
  EXPECT_FALSE(screen::image_in_use(handle));
}

using display_source = screen_fixture;

TEST_F(display_source, the_text_screen_is_copied_only_when_it_changed) {
  const auto first = screen::take_display_source(0);
  ASSERT_TRUE(first);
  EXPECT_FALSE(screen::take_display_source(first->change_counter));

  // Neither call alters a visible cell while the cursor is hidden, so the counter must stay and no
  // copy is made.
  set_colors(12, 0, 0, 1);
  locate_cursor(3, 3, 0, 0, 0, 3);
  EXPECT_FALSE(screen::take_display_source(first->change_counter))
      << "colours and a hidden cursor show nothing";

  print("C");
  const auto second = screen::take_display_source(first->change_counter);
  ASSERT_TRUE(second);
  const auto& text = std::get<screen::text_snapshot>(second->content);
  EXPECT_EQ(text.columns, 80);
  EXPECT_EQ(text.rows, 25);
  EXPECT_EQ(text.cell_height, 16);
  // Row 3, column 3 is index 162 counted from 0. The character is in the low byte and the
  // attribute in the high byte, giving 0x0C43.
  EXPECT_EQ(text.cells.at(2 * 80 + 2), 'C' | 0x0C << 8);
  EXPECT_EQ(text.palette[12], 0xFF5555u);
  EXPECT_EQ(text.palette[4], 0xAA0000u);
  EXPECT_NE(text.font, nullptr);
  EXPECT_FALSE(text.cursor_visible);
  EXPECT_EQ(text.cursor_row, 3);
  EXPECT_EQ(text.cursor_column, 4);
}

TEST_F(display_source, a_visible_cursor_shows_its_moves) {
  // Flag 4 makes only the visibility argument count, so the zeros for row and column are not taken
  // as a position.
  locate_cursor(0, 0, 1, 0, 0, 4);
  const auto shown = screen::take_display_source(0);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(std::get<screen::text_snapshot>(shown->content).cursor_visible);
  locate_cursor(5, 5, 0, 0, 0, 3);
  EXPECT_TRUE(screen::take_display_source(shown->change_counter));
}

TEST_F(display_source, an_image_screen_hands_out_its_own_buffer) {
  const auto pixels = patterned_pixels(30, 20);
  show(screen::add_image_32(pixels));
  const auto source = screen::take_display_source(0);
  ASSERT_TRUE(source);
  const auto& shared = std::get<std::shared_ptr<const screen::pixel_buffer>>(source->content);
  // Unlike the text snapshot, an image is shared: the display reads the same buffer that the
  // program writes to.
  EXPECT_EQ(shared.get(), pixels.get());
}

}  // namespace
}  // namespace screen_test
