/*
 * Checks the exchange that passes frames from a publisher to a presenter. publish() numbers a
 * frame and replaces one still waiting; take_if_new() hands the waiting frame over once and then
 * answers nothing until the next publish.
 */
#include "runtime/display/frame_slots.h"

#include <gtest/gtest.h>

#include "runtime/screen/pixel_buffer.h"

namespace {

// The width doubles as a tag that tells frames apart after the exchange.
display::frame tagged_frame(std::int32_t width) {
  display::frame f;
  f.width = width;
  f.height = 1;
  f.pixels = screen::allocate_pixels(width, 1);
  return f;
}

TEST(FrameSlots, HandsOverOnlyTheNewestFrameAndOnlyOnce) {
  display::frame_slots slots;
  EXPECT_FALSE(slots.take_if_new());

  // The test's own copy is one reference, so a count of 1 at the end shows that the exchange holds
  // none.
  const display::frame older = tagged_frame(3);
  const display::frame newer = tagged_frame(5);
  slots.publish(older);
  slots.publish(newer);

  const auto taken = slots.take_if_new();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->width, 5);
  EXPECT_EQ(taken->pixels.get(), newer.pixels.get());
  EXPECT_EQ(taken->serial, 2u);
  EXPECT_FALSE(slots.take_if_new());

  // The exchange dropped its hold on the frame that was never taken.
  EXPECT_EQ(older.pixels.use_count(), 1);
}

TEST(FrameSlots, SerialsCountUpWhateverThePublisherSets) {
  display::frame_slots slots;
  for (std::uint64_t expected = 1; expected <= 3; ++expected) {
    display::frame f = tagged_frame(1);
    f.serial = 77;
    slots.publish(f);
    const auto taken = slots.take_if_new();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->serial, expected);
    EXPECT_EQ(slots.last_serial(), expected);
  }
}

TEST(FrameSlots, ATakenFrameStaysValidAfterNewerOnesArrive) {
  display::frame_slots slots;
  slots.publish(tagged_frame(4));
  const auto held = slots.take_if_new();
  ASSERT_TRUE(held);
  for (int i = 0; i < 3; ++i) slots.publish(tagged_frame(8));
  // Taking moved the exchange's reference out, leaving this frame the sole owner.
  EXPECT_EQ(held->pixels.use_count(), 1);
  EXPECT_EQ(held->pixels->width, 4);
}

TEST(FrameSlots, TheProcessWideExchangeIsOneObject) {
  EXPECT_EQ(&display::frames(), &display::frames());
}

}  // namespace
