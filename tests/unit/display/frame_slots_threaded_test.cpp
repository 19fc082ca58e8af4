// A publisher and a presenter at once, as the display and window threads run them.
// Meant for ThreadSanitizer as much as for its own checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/screen/pixel_buffer.h"
#include "runtime/display/frame_slots.h"

namespace {

TEST(FrameSlotsThreaded, PresenterSeesWholeFramesInOrderAndTheLastOne) {
  constexpr std::uint32_t frame_count = 3000;
  display::frame_slots slots;
  std::atomic<bool> publisher_done{false};

  std::thread publisher([&] {
    for (std::uint32_t i = 1; i <= frame_count; ++i) {
      auto pixels = screen::allocate_pixels(64, 64);
      ASSERT_TRUE(pixels);
      std::fill_n(pixels->data.get(), pixels->pixel_count(), i);
      display::frame f;
      f.width = 64;
      f.height = 64;
      f.pixels = std::move(pixels);
      slots.publish(std::move(f));
    }
    publisher_done = true;
  });

  std::uint64_t last_serial = 0;
  std::uint32_t last_tag = 0;
  std::uint32_t frames_taken = 0;
  std::optional<display::frame> shown;  // the presenter keeps its frame until the next one
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (last_tag != frame_count && std::chrono::steady_clock::now() < deadline) {
    auto taken = slots.take_if_new();
    if (!taken) {
      // The presenter looks again at its next redisplay.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    ++frames_taken;
    ASSERT_GT(taken->serial, last_serial);
    last_serial = taken->serial;
    const std::uint32_t* data = taken->pixels->data.get();
    const std::uint32_t tag = data[0];
    ASSERT_GT(tag, last_tag);
    ASSERT_TRUE(std::all_of(data, data + taken->pixels->pixel_count(),
                            [tag](std::uint32_t p) { return p == tag; }))
        << "frame " << tag << " changed while the presenter held it";
    last_tag = tag;
    shown = std::move(taken);
  }
  publisher.join();
  EXPECT_TRUE(publisher_done);
  EXPECT_EQ(last_tag, frame_count);
  EXPECT_EQ(last_serial, frame_count);
  EXPECT_GE(frames_taken, 1u);
  EXPECT_FALSE(slots.take_if_new());
}

}  // namespace
