/*
 * Checks the flat list built for the window manager's icon property: for each image its width, its
 * height, then its ARGB pixels, with unusable images left out.
 */
#include "runtime/window/sdl/window_icons.h"

#include <gtest/gtest.h>

namespace window::sdl {
namespace {

icon_image filled(int side, std::uint32_t argb) {
  icon_image image;
  image.width = side;
  image.height = side;
  image.argb.assign(static_cast<std::size_t>(side) * side, argb);
  return image;
}

TEST(NetWmIconItems, HoldsBothImagesAsSizeThenPixels) {
  const icon_image big = filled(32, 0xFF112233);
  const icon_image small = filled(16, 0x80FFFFFF);
  const auto items = net_wm_icon_items({&big, &small});
  ASSERT_EQ(items.size(), 2 + 32 * 32 + 2 + 16 * 16u);
  EXPECT_EQ(items[0], 32u);
  EXPECT_EQ(items[1], 32u);
  EXPECT_EQ(items[2], 0xFF112233u);
  // The first image fills items 0 to 1025: two sizes and 1024 pixels. The second therefore starts
  // at 1026.
  EXPECT_EQ(items[2 + 32 * 32 - 1], 0xFF112233u);
  const std::size_t second = 2 + 32 * 32;
  EXPECT_EQ(items[second], 16u);
  EXPECT_EQ(items[second + 1], 16u);
  EXPECT_EQ(items[second + 2], 0x80FFFFFFu);  // alpha kept, no sign extension
  EXPECT_EQ(items.back(), 0x80FFFFFFu);
}

TEST(NetWmIconItems, LeavesOutImagesWhoseSizeAndPixelsDisagree) {
  icon_image short_of_pixels = filled(16, 1);
  short_of_pixels.argb.pop_back();
  const icon_image empty;
  const icon_image good = filled(2, 7);
  // One pixel short, default-constructed and null entries are skipped without a trace, so the 2×2
  // image comes first, with 2 + 4 items.
  const auto items = net_wm_icon_items({&short_of_pixels, &empty, nullptr, &good});
  ASSERT_EQ(items.size(), 2 + 4u);
  EXPECT_EQ(items[0], 2u);
  EXPECT_TRUE(net_wm_icon_items({&empty}).empty());
}

}  // namespace
}  // namespace window::sdl
