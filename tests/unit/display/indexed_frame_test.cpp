// Frames of the graphics modes' pages: each byte through the page's palette, opaque, with only
// as many of its bits as the page's colour depth reaches.
#include <gtest/gtest.h>

#include "runtime/display/build_frame.h"

namespace {

screen::display_source indexed_source(std::int32_t width, std::int32_t height,
                                      std::int32_t colour_bits) {
  auto pixels = screen::allocate_indices(width, height);
  for (std::size_t i = 0; i < pixels->pixel_count(); ++i) {
    pixels->data[i] = static_cast<std::uint8_t>(i * 37 + 11);
  }
  screen::indexed_snapshot page;
  page.pixels = pixels;
  page.colour_bits = colour_bits;
  for (std::size_t i = 0; i < page.palette.size(); ++i) {
    // A top byte that must not reach the frame, and a colour per entry.
    page.palette[i] = 0x5A000000u | static_cast<std::uint32_t>(i * 0x010203u);
  }
  screen::display_source source;
  source.content = page;
  return source;
}

TEST(IndexedFrame, EachPixelIsItsPaletteColourWithinTheDepth) {
  for (const std::int32_t bits : {1, 2, 4, 8}) {
    SCOPED_TRACE("bits " + std::to_string(bits));
    const screen::display_source source = indexed_source(37, 23, bits);
    const auto& page = std::get<screen::indexed_snapshot>(source.content);
    const display::frame f = display::build_frame(source);
    ASSERT_TRUE(f.pixels);
    ASSERT_EQ(f.width, 37);
    ASSERT_EQ(f.height, 23);
    const std::uint32_t mask = (1u << bits) - 1;
    for (std::int32_t y = 0; y < f.height; ++y) {
      for (std::int32_t x = 0; x < f.width; ++x) {
        const std::uint8_t index = page.pixels->row(y)[x];
        const std::uint32_t want = 0xFF000000u | (page.palette[index & mask] & 0xFFFFFF);
        ASSERT_EQ(f.pixels->row(y)[x], want) << "(" << x << "," << y << ")";
      }
    }
  }
}

TEST(IndexedFrame, TheFrameIsItsOwnBuffer) {
  const screen::display_source source = indexed_source(4, 4, 8);
  const display::frame f = display::build_frame(source);
  ASSERT_TRUE(f.pixels);
  EXPECT_EQ(f.pixels.use_count(), 1);
}

TEST(IndexedFrame, APageWithoutPixelsGivesNoFrame) {
  screen::display_source source;
  source.content = screen::indexed_snapshot{};
  EXPECT_FALSE(display::build_frame(source).pixels);
  screen::indexed_snapshot empty;
  empty.pixels = std::make_shared<screen::index_buffer>();  // 0×0, no data
  source.content = empty;
  EXPECT_FALSE(display::build_frame(source).pixels);
}

}  // namespace
