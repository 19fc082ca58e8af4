/*
 * Drives a frame_builder by hand, one tick() at a time, and checks what reaches the frame_slots
 * exchange and the installed window backend. Each tick asks the source reader with the counter it
 * last saw; an answer is built into a frame, published to the slots and announced through
 * frame_published. The scripted reader stands in for the screen, so a test makes a change by
 * moving its counter between ticks.
 */
#include "runtime/display/frame_builder.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/display/frame_slots.h"
#include "tests/unit/display/fake_backend.h"
#include "tests/unit/display/text_fixture.h"

namespace {

// A screen whose change counter the test moves; it answers as take_display_source does.
struct scripted_screen {
  std::uint64_t counter = 0;
  screen::display_source current = display_test::text_source(display_test::blank_text(), 0);
  std::vector<std::uint64_t> asked_with;

  // The lambda keeps a pointer to this object, so the scripted_screen must outlive the builder and
  // stay where it is.
  display::frame_builder::source_reader reader() {
    return [this](std::uint64_t seen) -> std::optional<screen::display_source> {
      asked_with.push_back(seen);
      // Only equality means unchanged; a counter that differs in either direction yields a source.
      if (seen == counter) return std::nullopt;
      screen::display_source copy = current;
      copy.change_counter = counter;
      return copy;
    };
  }
};

TEST(FrameBuilder, BuildsTheFirstScreenWhateverItsCounterAndThenOnlyChanges) {
  scripted_screen screen;  // counter 0: the start-up screen must still be shown
  display::frame_slots slots;
  display_test::fake_backend backend;
  display_test::installed_backend installed(&backend);
  display::frame_builder builder(screen.reader(), slots);

  EXPECT_TRUE(builder.tick());
  EXPECT_EQ(backend.frames_published, 1);
  const auto first = slots.take_if_new();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width, 640);
  EXPECT_EQ(first->height, 400);

  // Nothing moved: nothing built, published or announced.
  EXPECT_FALSE(builder.tick());
  EXPECT_FALSE(builder.tick());
  EXPECT_FALSE(slots.take_if_new());
  EXPECT_EQ(backend.frames_published, 1);
  EXPECT_EQ(slots.last_serial(), 1u);

  // This refers into screen.current, so put() edits the source itself; the counter must move as
  // well, or the reader would still answer nothing.
  auto& text = std::get<screen::text_snapshot>(screen.current.content);
  display_test::put(text, 3, 3, "C", 0x0C);
  screen.counter = 5;
  EXPECT_TRUE(builder.tick());
  EXPECT_EQ(builder.seen(), 5u);
  EXPECT_EQ(backend.frames_published, 2);
  const auto second = slots.take_if_new();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->pixels->row(2 * 16 + 1)[2 * 8],
            display_test::expected_pixel(text, 2 * 8, 2 * 16 + 1));

  // The reader was always asked with the counter of the last source taken.
  ASSERT_EQ(screen.asked_with.size(), 4u);
  EXPECT_EQ(screen.asked_with[1], 0u);
  EXPECT_EQ(screen.asked_with[2], 0u);
  EXPECT_EQ(screen.asked_with[3], 0u);
  // The first question must not carry 0, or the start-up screen with counter 0 would count as
  // already seen.
  EXPECT_NE(screen.asked_with[0], 0u);
}

TEST(FrameBuilder, APictureScreenIsPublishedAsItsOwnBuffer) {
  scripted_screen screen;
  auto page = screen::allocate_pixels(300, 200);
  ASSERT_TRUE(page);
  screen.current.content = std::shared_ptr<const screen::pixel_buffer>(page);
  screen.counter = 2;
  display::frame_slots slots;
  display::frame_builder builder(screen.reader(), slots);

  EXPECT_TRUE(builder.tick());  // no backend installed: still published
  const auto f = slots.take_if_new();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->pixels.get(), page.get());
  EXPECT_EQ(f->width, 300);
}

TEST(FrameBuilder, ASourceThatCannotBeDrawnIsNotPublishedNorRetried) {
  scripted_screen screen;
  std::get<screen::text_snapshot>(screen.current.content).font = nullptr;
  screen.counter = 1;
  display::frame_slots slots;
  display_test::fake_backend backend;
  display_test::installed_backend installed(&backend);
  display::frame_builder builder(screen.reader(), slots);

  EXPECT_FALSE(builder.tick());
  // The counter is taken over even though no frame came out, so the next tick asks with 1 and gets
  // nothing to build.
  EXPECT_EQ(builder.seen(), 1u);
  EXPECT_FALSE(builder.tick());
  EXPECT_EQ(screen.asked_with.back(), 1u);
  EXPECT_FALSE(slots.take_if_new());
  EXPECT_EQ(backend.frames_published, 0);
}

}  // namespace
