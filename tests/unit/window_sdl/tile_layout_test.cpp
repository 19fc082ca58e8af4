/*
 * Checks how a frame is cut into tiles no larger than a given side: by counting the hits on every
 * pixel, by the exact tiles around the limit, and by empty results for unusable sizes.
 */
#include "runtime/window/sdl/tile_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace window::sdl {
namespace {

// Every pixel of the frame lies in exactly one tile, and no tile is too big.
void expect_exact_cover(std::int32_t width, std::int32_t height, std::int32_t max_side) {
  const auto tiles = plan_tiles(width, height, max_side);
  std::vector<int> hits(static_cast<std::size_t>(width) * height, 0);
  // The bounds are asserted before the counting loops, which would otherwise write outside hits.
  for (const auto& t : tiles) {
    ASSERT_GT(t.width, 0);
    ASSERT_GT(t.height, 0);
    ASSERT_LE(t.width, max_side);
    ASSERT_LE(t.height, max_side);
    ASSERT_GE(t.x, 0);
    ASSERT_GE(t.y, 0);
    ASSERT_LE(t.x + t.width, width);
    ASSERT_LE(t.y + t.height, height);
    for (int y = t.y; y < t.y + t.height; ++y) {
      for (int x = t.x; x < t.x + t.width; ++x) ++hits[static_cast<std::size_t>(y) * width + x];
    }
  }
  for (int h : hits) ASSERT_EQ(h, 1) << width << "x" << height << " max " << max_side;
}

TEST(PlanTiles, CoversEveryPixelOnce) {
  expect_exact_cover(640, 400, 16384);
  // Neither side is a multiple of 16, so the last column and row must be cut to 4 and 5 pixels if
  // the others are full.
  expect_exact_cover(100, 37, 16);
  expect_exact_cover(33, 16, 16);
  expect_exact_cover(1, 1, 1);
  expect_exact_cover(7, 5, 3);
}

TEST(PlanTiles, SplitsOnlyPastTheLimit) {
  EXPECT_EQ(plan_tiles(16384, 40, 16384).size(), 1u);
  const auto wide = plan_tiles(16385, 40, 16384);
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[0].width, 16384);
  EXPECT_EQ(wide[1].x, 16384);
  EXPECT_EQ(wide[1].width, 1);
  // 20000 is 16384 + 3616 in both directions, so two columns by two rows.
  EXPECT_EQ(plan_tiles(20000, 20000, 16384).size(), 4u);
}

TEST(PlanTiles, NothingForEmptyFramesOrLimits) {
  EXPECT_TRUE(plan_tiles(0, 400, 16384).empty());
  EXPECT_TRUE(plan_tiles(640, -1, 16384).empty());
  EXPECT_TRUE(plan_tiles(640, 400, 0).empty());
}

}  // namespace
}  // namespace window::sdl
