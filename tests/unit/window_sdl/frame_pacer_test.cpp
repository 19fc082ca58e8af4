/*
 * Checks, with made-up time points and no sleeping, how long the pacer asks to wait before the
 * next present.
 */
#include "runtime/window/sdl/frame_pacer.h"

#include <gtest/gtest.h>

namespace window::sdl {
namespace {

using namespace std::chrono_literals;

TEST(FramePacer, AllowsOnePresentPerPeriod) {
  frame_pacer pacer(16ms);
  const auto t0 = frame_pacer::clock::time_point{} + 1h;
  EXPECT_EQ(pacer.wait_before_present(t0), 0ns);  // nothing shown yet
  pacer.presented(t0);
  EXPECT_EQ(pacer.wait_before_present(t0), 16ms);
  EXPECT_EQ(pacer.wait_before_present(t0 + 10ms), 6ms);
  EXPECT_EQ(pacer.wait_before_present(t0 + 16ms), 0ns);
}

TEST(FramePacer, ALatePresentEarnsNoBurst) {
  frame_pacer pacer(16ms);
  const auto t0 = frame_pacer::clock::time_point{} + 1h;
  pacer.presented(t0);
  pacer.presented(t0 + 100ms);
  // The wait counts from the latest present: 100 + 16 - 101 = 15 ms, with no credit for the long
  // gap before it.
  EXPECT_EQ(pacer.wait_before_present(t0 + 101ms), 15ms);
}

}  // namespace
}  // namespace window::sdl
