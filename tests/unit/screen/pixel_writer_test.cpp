// The pixel writer of 32-bit pages: the alpha rule, glyphs, clipping and copy-on-write.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/screen/display_source.h"
#include "runtime/screen/font.h"
#include "runtime/screen/pixel_writer.h"
#include "tests/unit/screen/screen_fixture.h"

namespace screen_test {
namespace {

TEST(pixel_writer, alpha_0_keeps_255_replaces_and_between_mixes) {
  struct blend_case {
    std::uint32_t destination, colour, expected;
  };
  // An alpha of 0x80 is 128 of 255. White at that strength over black gives 128, or 0x80, in each
  // channel, and black over white leaves 127, or 0x7F. An alpha of 1 moves red from 0 to 1 and
  // green from 255 to 254, while an opaque destination stays opaque.
  const blend_case cases[] = {
      {0xFF123456, 0x00000007, 0xFF123456},  // colour 7 on a picture: nothing changes
      {0xFF123456, 0x00FFFFFF, 0xFF123456},
      {0xFF123456, 0xFF000000, 0xFF000000},
      {0x00000000, 0xFFABCDEF, 0xFFABCDEF},
      {0xFF000000, 0x80FFFFFF, 0xFF808080},  // half white over opaque black
      {0x00000000, 0x80FF0000, 0x80800000},  // over nothing the alpha is the colour's
      {0xFFFFFFFF, 0x80000000, 0xFF7F7F7F},
      {0xFF00FF00, 0x01FF0000, 0xFF01FE00},  // barely there
  };
  for (const auto& c : cases) {
    EXPECT_EQ(screen::blend_pixel(c.destination, c.colour), c.expected)
        << std::hex << c.colour << " over " << c.destination;
  }
}

TEST(pixel_writer, a_glyph_draws_its_bits_in_the_foreground_and_the_rest_in_the_background) {
  auto pixels = patterned_pixels(24, 20);
  const auto original = patterned_pixels(24, 20);
  const std::uint8_t* glyph = screen::font_8x16.data() + 'A' * 16;
  // The glyph covers x 8 to 15 and y 2 to 17 of a 24 by 20 buffer. This leaves a margin on all
  // four sides, where a stray write would show.
  screen::draw_glyph(*pixels, 8, 2, glyph, 16, 0xFFFF0000, 0xFF0000FF);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 24; ++x) {
      std::uint32_t expected = original->row(y)[x];
      if (x >= 8 && x < 16 && y >= 2 && y < 18) {
        // The glyph has its own coordinates, so the position it was drawn at is taken off first:
        // pixel (8, 2) is bit 0x80 of byte 0.
        const bool set = glyph[y - 2] & (0x80 >> (x - 8));
        expected = set ? 0xFFFF0000 : 0xFF0000FF;
      }
      ASSERT_EQ(pixels->row(y)[x], expected) << "x " << x << ", y " << y;
    }
  }
}

TEST(pixel_writer, a_glyph_at_the_edges_is_clipped_to_the_buffer) {
  auto pixels = patterned_pixels(10, 10);
  const auto original = patterned_pixels(10, 10);
  const std::uint8_t full_block[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // Of the 8 by 16 glyph only 3 columns and 6 lines fall inside the buffer. All its bits are set,
  // so the background colour must appear nowhere.
  screen::draw_glyph(*pixels, 7, 4, full_block, 16, 0xFFFFFFFF, 0xFF000000);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 7 && y >= 4;
      EXPECT_EQ(pixels->row(y)[x], inside ? 0xFFFFFFFFu : original->row(y)[x]);
    }
  }
}

TEST(pixel_writer, moving_rows_up_and_filling_rows_stay_inside_the_buffer) {
  auto pixels = patterned_pixels(4, 8);
  const auto original = patterned_pixels(4, 8);
  // Rows from 2 on move up by 3, so row 2 takes row 5 and row 4 takes row 7. Rows 0 and 1 lie
  // above the area and stay.
  screen::move_pixel_rows_up(*pixels, 2, 100, 3);  // bottom beyond the buffer: clipped
  // The fill has to follow the move: done first, it would put green into rows 5 to 7, and the move
  // would carry that up into rows 2 to 4.
  screen::fill_pixel_rows(*pixels, 5, 100, 0xFF00FF00);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(pixels->row(0)[x], original->row(0)[x]);
    EXPECT_EQ(pixels->row(1)[x], original->row(1)[x]);
    EXPECT_EQ(pixels->row(2)[x], original->row(5)[x]);
    EXPECT_EQ(pixels->row(4)[x], original->row(7)[x]);
    for (int y = 5; y < 8; ++y) EXPECT_EQ(pixels->row(y)[x], 0xFF00FF00u);
  }
}

using copy_on_write = screen_fixture;

TEST_F(copy_on_write, writing_a_page_that_a_frame_shares_copies_it_first) {
  const image_handle handle = screen::add_image_32(patterned_pixels(32, 32));
  set_screen(handle, 0, 0, 0, 0, 1);
  auto source = screen::take_display_source(0);
  ASSERT_TRUE(source);
  // From here the page's buffer is held by the source and by this pointer, so the page is no
  // longer its only owner.
  const auto shared = std::get<std::shared_ptr<const screen::pixel_buffer>>(source->content);
  const auto original = patterned_pixels(32, 32);

  set_colors(0xFFFFFFFF, 0xFF000000, 0, 3);
  print("##");

  // The frame's pixels are the picture as it was; the page has its own, written, copy.
  EXPECT_EQ(std::memcmp(shared->data.get(), original->data.get(), 32 * 32 * 4), 0);
  const auto now = screen::inspect_write_page().pixels;
  // A new buffer alone would not prove that anything was drawn, so the contents are compared with
  // the picture as well.
  EXPECT_NE(now.get(), shared.get());
  EXPECT_NE(std::memcmp(now->data.get(), original->data.get(), 32 * 32 * 4), 0);
}

TEST_F(copy_on_write, a_page_that_nothing_shares_is_written_in_place) {
  const image_handle handle = screen::add_image_32(patterned_pixels(32, 32));
  set_screen(handle, 0, 0, 0, 0, 1);
  // A raw pointer on purpose: a kept shared_ptr would itself share the buffer and make the print
  // copy it. The pointer is only compared, never read through.
  const screen::pixel_buffer* before = screen::inspect_write_page().pixels.get();
  print("#");
  EXPECT_EQ(screen::inspect_write_page().pixels.get(), before);
}

}  // namespace
}  // namespace screen_test
