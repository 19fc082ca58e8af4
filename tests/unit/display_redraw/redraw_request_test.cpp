#include "runtime/display/redraw_request.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "runtime/core/wake_signal.h"
#include "runtime/display/frame_builder.h"
#include "runtime/display/frame_slots.h"
#include "tests/unit/display/fake_backend.h"
#include "tests/unit/display/text_fixture.h"

namespace {

// A screen that answers as take_display_source does: a source only for a counter not seen.
// It holds its picture page the way the screen does, so the test sees who else holds it.
struct still_screen {
  std::uint64_t counter = 7;
  screen::display_source current = display_test::text_source(display_test::blank_text(), 0);
  std::vector<std::uint64_t> asked_with;

  display::frame_builder::source_reader reader() {
    return [this](std::uint64_t seen) -> std::optional<screen::display_source> {
      asked_with.push_back(seen);
      if (seen == counter) return std::nullopt;
      screen::display_source copy = current;
      copy.change_counter = counter;
      return copy;
    };
  }
};

class RedrawRequest : public ::testing::Test {
 protected:
  // The request is process-wide: no test may leave one behind for the next.
  void SetUp() override { display::take_redraw_request(); }
  void TearDown() override { display::take_redraw_request(); }

  display_test::fake_backend backend;
  display_test::installed_backend installed{&backend};
  display::frame_slots slots;
};

TEST_F(RedrawRequest, IsTakenOnceAndWakesTheDisplayThread) {
  EXPECT_FALSE(display::take_redraw_request());
  const std::uint64_t before = core::display_wake().generation();
  display::request_redraw();
  display::request_redraw();  // two asks before a step: one redraw
  EXPECT_NE(core::display_wake().generation(), before);
  EXPECT_TRUE(display::take_redraw_request());
  EXPECT_FALSE(display::take_redraw_request());
}

TEST_F(RedrawRequest, RebuildsAnUnchangedScreenOnceAndThenWaitsForChanges) {
  still_screen screen;
  auto& text = std::get<screen::text_snapshot>(screen.current.content);
  display_test::put(text, 3, 3, "Chargement", 0x0C);
  display::frame_builder builder(screen.reader(), slots);

  ASSERT_TRUE(builder.tick());
  ASSERT_TRUE(slots.take_if_new());
  EXPECT_FALSE(builder.tick());  // nothing changed: nothing built

  display::request_redraw();
  EXPECT_TRUE(builder.tick());
  EXPECT_EQ(backend.frames_published, 2);
  const auto again = slots.take_if_new();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->width, 640);
  EXPECT_EQ(again->height, 400);
  EXPECT_EQ(again->pixels->row(2 * 16 + 3)[2 * 8 + 1],
            display_test::expected_pixel(text, 2 * 8 + 1, 2 * 16 + 3));
  // The redraw asked as if nothing had been seen; the counter seen stays the screen's.
  ASSERT_EQ(screen.asked_with.size(), 3u);
  EXPECT_NE(screen.asked_with[2], screen.counter);
  EXPECT_EQ(builder.seen(), screen.counter);

  EXPECT_FALSE(builder.tick());
  EXPECT_EQ(backend.frames_published, 2);
  EXPECT_EQ(screen.asked_with.back(), screen.counter);
}

TEST_F(RedrawRequest, APictureIsRepublishedAsItsOwnBufferAndNotHeldAfterwards) {
  still_screen screen;
  std::shared_ptr<screen::pixel_buffer> page = screen::allocate_pixels(64, 48);
  ASSERT_TRUE(page);
  screen.current.content = std::shared_ptr<const screen::pixel_buffer>(page);
  display::frame_builder builder(screen.reader(), slots);

  for (int round = 0; round < 2; ++round) {
    if (round == 1) display::request_redraw();
    ASSERT_TRUE(builder.tick()) << "round " << round;
    {
      const auto f = slots.take_if_new();
      ASSERT_TRUE(f);
      EXPECT_EQ(f->pixels.get(), page.get());
    }
    // Once the taken frame is gone, the page is held by the test and the scripted screen
    // only: neither the builder nor the exchange kept the pixels.
    EXPECT_EQ(page.use_count(), 2) << "round " << round;
  }
}

}  // namespace
