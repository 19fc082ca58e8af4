// RGBA to BGRA at lengths around the block size, copied and in place.
#include "runtime/pictures/swizzle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(swizzle, swaps_red_and_blue_at_every_length) {
  // Lengths on both sides of 16, then 33 as two blocks and one pixel, and 100 as six blocks and
  // four pixels.
  for (std::size_t count : {0u, 1u, 15u, 16u, 17u, 33u, 100u}) {
    std::vector<std::uint8_t> rgba(count * 4);
    // Neighbouring bytes differ, so a swapped channel shows: the first pixel is 1, 8, 15, 22.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + 1);
    std::vector<std::uint32_t> copied(count + 1, 0xDEADBEEF);  // one guard word past the end
    pictures::copy_rgba_as_bgra(rgba.data(), copied.data(), count);

    std::vector<std::uint32_t> in_place(count);
    // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
    if (count > 0) std::memcpy(in_place.data(), rgba.data(), rgba.size());
    pictures::rgba_to_bgra_in_place(in_place.data(), count);

    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* p = &rgba[i * 4];
      // For the first pixel, 1, 8, 15, 22 gives 0x1601080F.
      const std::uint32_t want =
          std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
      ASSERT_EQ(copied[i], want) << "count " << count << " pixel " << i;
      ASSERT_EQ(in_place[i], want) << "count " << count << " pixel " << i;
    }
    EXPECT_EQ(copied[count], 0xDEADBEEF) << "wrote past " << count;
  }
}

}  // namespace
