// The end statement: the closing prompt on the bottom text row of a text screen and of
// pictures of several heights, and its key wait, run on a thread that parks by throwing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "runtime/core/events.h"
#include "runtime/screen/closing_prompt.h"
#include "runtime/screen/font.h"
#include "tests/unit/screen/screen_fixture.h"

namespace screen_test {
namespace {

// 25 characters long, so on a text row it ends in column 25 and leaves the cursor in column 26.
constexpr char prompt[] = "Press any key to continue";

class closing_prompt : public screen_fixture {};

TEST_F(closing_prompt, on_the_text_screen_it_fills_row_25_and_leaves_the_rest) {
  set_colors(4, 0, 0, 1);
  locate_cursor(3, 3, 0, 0, 0, 3);
  print("Chargement ...", true);
  // Row 25 gets text in other colours first, to show that the prompt replaces both the characters
  // and the colours of the old line.
  locate_cursor(25, 1, 0, 0, 0, 1);
  set_colors(2, 5, 0, 3);
  print("old text on the last row");
  set_colors(7, 0, 0, 3);
  const auto before = page();

  EXPECT_TRUE(screen::write_closing_prompt());
  const auto p = page();
  EXPECT_EQ(text_line(p, 25), prompt) << dump(p);
  // All 80 cells must have foreground 7 on background 0, including the 55 after the prompt.
  EXPECT_EQ(attributes(p, 25, 1, 80), std::vector<std::uint8_t>(80, 0x07));
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(text_line(p, row), text_line(before, row)) << "row " << row;
    EXPECT_EQ(attributes(p, row, 1, 80), attributes(before, row, 1, 80)) << "row " << row;
  }
  // The text view has shrunk to the bottom row alone, while the rows above keep their text and
  // colours.
  EXPECT_EQ(p.view_top, 25);
  EXPECT_EQ(p.view_bottom, 25);
  EXPECT_EQ(p.cursor_row, 25);
  EXPECT_EQ(p.cursor_column, 26);
  EXPECT_EQ(pending_error.load(), 0);
}

TEST_F(closing_prompt, nothing_is_written_while_an_error_is_pending) {
  raise_error(258);
  const auto before = page();
  EXPECT_FALSE(screen::write_closing_prompt());
  EXPECT_EQ(page().cells, before.cells);
  EXPECT_EQ(pending_error.load(), 258);
}

// The band is the lowest complete text row of 16 pixels. Height 407 holds 25 such rows, so the
// last starts at 24 * 16 = 384 and the 7 pixel rows below it stay as they were. Height 15 holds
// none.
struct band_case {
  int height;
  int band_top;  // -1: no band
};

class closing_prompt_on_picture : public screen_fixture,
                                  public ::testing::WithParamInterface<band_case> {};

// A width that is no multiple of 8: the band still runs across every pixel column.
constexpr int picture_width = 203;

TEST_P(closing_prompt_on_picture, a_black_band_without_visible_letters_crosses_the_bottom_row) {
  const band_case c = GetParam();
  // A second copy of the same pattern, kept apart from the one given to the screen, so that
  // drawing cannot change what the result is compared with.
  const auto original = patterned_pixels(picture_width, c.height);
  set_screen(screen::add_image_32(patterned_pixels(picture_width, c.height)), 0, 0, 0, 0, 1);
  // In a 32-bit picture the 7 is a whole colour word, 0x00000007, whose alpha is zero. The letters
  // therefore leave no mark on the black band.
  set_colors(7, 0, 0, 1);
  ASSERT_EQ(pending_error.load(), 0);

  const bool printed = screen::write_closing_prompt();
  EXPECT_EQ(printed, c.band_top >= 0);
  // Without room for a text row the prompt is not printed and error 5 is recorded.
  EXPECT_EQ(pending_error.load(), c.band_top >= 0 ? 0 : 5);
  const auto pixels = page().pixels;
  for (int y = 0; y < c.height; ++y) {
    const bool in_band = c.band_top >= 0 && y >= c.band_top && y < c.band_top + 16;
    for (int x = 0; x < picture_width; ++x) {
      ASSERT_EQ(pixels->row(y)[x], in_band ? 0xFF000000u : original->row(y)[x])
          << "x " << x << ", y " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(heights, closing_prompt_on_picture,
                         ::testing::Values(band_case{400, 384}, band_case{407, 384},
                                           band_case{16, 0}, band_case{15, -1}),
                         [](const auto& info) { return std::to_string(info.param.height); });

TEST_F(closing_prompt, an_opaque_foreground_shows_the_prompt_on_the_band) {
  // 40 pixel rows hold two text rows, so the band covers y 16 to 31 and the last 8 pixel rows lie
  // below it.
  set_screen(screen::add_image_32(patterned_pixels(640, 40)), 0, 0, 0, 0, 1);
  EXPECT_TRUE(screen::write_closing_prompt());  // the image's own white on black
  const auto pixels = page().pixels;
  const std::string text = prompt;
  for (int y = 16; y < 32; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::size_t cell = x / 8;
      const std::uint8_t character = cell < text.size() ? text[cell] : ' ';
      const bool set = cell < text.size() &&
                       (screen::font_8x16[character * 16 + (y - 16)] & (0x80 >> (x % 8)));
      ASSERT_EQ(pixels->row(y)[x], set ? 0xFFFFFFFFu : 0xFF000000u) << "x " << x << ", y " << y;
    }
  }
}

// end_program on a thread of its own; stop_program_thread's park hook throws it out.
struct parked {};

// Runs the end statement on its own thread, because it waits for a key or a close while the test
// watches from outside. The two threads meet through atomics, and the test joins the runner before
// the fixture is torn down.
class end_statement : public screen_fixture {
 protected:
  void SetUp() override {
    screen_fixture::SetUp();
    core::set_park_hook([] { throw parked{}; });
  }
  void TearDown() override {
    // The thread must be joined before the hook is removed, since it leaves through that hook.
    // Destroying a std::thread that is still joinable would end the whole process.
    if (runner_.joinable()) {
      core::run().exit_acknowledged.store(true);  // a failed test must not leave it waiting
      runner_.join();
    }
    core::set_park_hook(nullptr);
    screen_fixture::TearDown();
  }
  void start() {
    runner_ = std::thread([this] {
      try {
        end_program();
      } catch (const parked&) {
        parked_.store(true);
      }
    });
  }
  // Polls every 2 ms for up to 10 seconds, so a wait that never ends becomes a failed test and not
  // a hang. The condition is tested before the time.
  static bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  static void press(char c) {
    input::key_press key;
    key.kind = input::key_kind::character;
    key.code = static_cast<std::uint8_t>(c);
    input::on_key_press(key);
  }
  // On a timeout the thread stays joinable and TearDown releases it. After the join here TearDown
  // finds nothing left to do.
  bool parks() {
    if (!eventually([this] { return parked_.load(); })) return false;
    runner_.join();
    return true;
  }

  std::thread runner_;
  std::atomic<bool> parked_{false};
};

TEST_F(end_statement, keys_typed_before_are_discarded_and_the_next_key_ends_the_run) {
  set_colors(7, 0, 0, 1);
  press('a');
  start();
  // Counting passes shows that the wait is really running, which a fixed sleep could not prove.
  ASSERT_TRUE(eventually([] { return screen::closing_wait_passes() >= 2; }));
  EXPECT_FALSE(core::run().stop_requested.load()) << "a key from before the prompt answered it";
  EXPECT_EQ(text_line(page(), 25), prompt);

  press('b');
  ASSERT_TRUE(parks());
  EXPECT_TRUE(core::run().stop_requested.load());
  EXPECT_EQ(core::run().stop_state.load() & 1, 1u);
  // An empty queue means the wait consumed b and did not merely notice it.
  EXPECT_FALSE(input::take_key()) << "the key was taken";
}

TEST_F(end_statement, a_close_ends_the_wait_without_a_stop_request) {
  start();
  ASSERT_TRUE(eventually([] { return screen::closing_wait_passes() >= 1; }));
  // This is the other way out of the wait: the thread parks, but no stop is requested.
  core::run().exit_acknowledged.store(true);
  ASSERT_TRUE(parks());
  EXPECT_FALSE(core::run().stop_requested.load());
}

TEST_F(end_statement, a_picture_lower_than_one_row_gets_no_prompt_and_reads_no_key) {
  const auto original = patterned_pixels(64, 15);
  set_screen(screen::add_image_32(patterned_pixels(64, 15)), 0, 0, 0, 0, 1);
  set_colors(7, 0, 0, 1);
  start();
  ASSERT_TRUE(eventually([] { return screen::closing_wait_passes() >= 1; }));
  press('x');
  // The count is read after the key press. One more pass may only finish a round already under
  // way, so two more guarantee a full round with the key in the queue.
  const std::uint64_t pressed_at = screen::closing_wait_passes();
  ASSERT_TRUE(eventually([&] { return screen::closing_wait_passes() >= pressed_at + 2; }));
  EXPECT_FALSE(core::run().stop_requested.load());
  EXPECT_EQ(input::take_key(), std::optional<std::uint32_t>('x')) << "the wait read the key";
  EXPECT_EQ(pending_error.load(), 5);

  core::run().exit_acknowledged.store(true);
  ASSERT_TRUE(parks());
  // All 64 * 15 * 4 = 3840 bytes must match, so not even part of a band was drawn.
  EXPECT_EQ(std::memcmp(page().pixels->data.get(), original->data.get(), 64 * 15 * 4), 0);
}

}  // namespace
}  // namespace screen_test
