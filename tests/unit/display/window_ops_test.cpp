// set_window_caption and set_window_icon against the headless window, and a counting fake
// where the test must see how the icon statement waits for the window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <set>
#include <span>
#include <string>
#include <thread>

#include "platform/runtime.h"
#include "runtime/core/errors.h"
#include "runtime/core/strings_debug.h"
#include "runtime/screen/icons.h"
#include "runtime/screen/images.h"
#include "runtime/screen/lifecycle.h"
#include "runtime/screen/window_caption.h"
#include "runtime/screen/window_icons.h"
#include "runtime/window/headless/headless_backend.h"
#include "tests/unit/display/fake_backend.h"

namespace {

using namespace std::chrono_literals;

// The caption, icons, images, strings and pending error live in process-wide state, so each test
// starts from a reset and none depends on the order they run in.
class WindowOps : public testing::Test {
 protected:
  void SetUp() override {
    core::reset_errors_for_tests();
    core::reset_strings_for_tests();
    screen::reset_for_tests();
    screen::reset_caption_for_tests();
    screen::reset_icons_for_tests();
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the installed pointer never outlives
    // headless or a test's own backend.
    window::install(nullptr);
    core::reset_errors_for_tests();
    core::reset_strings_for_tests();
  }

  void open_window() {
    std::string error;
    // Passes the held caption on as the title, which is how a caption set before the window
    // existed reaches it.
    ASSERT_TRUE(headless.open(640, 400, screen::held_caption(), error)) << error;
  }

  // The length leaves out the terminating zero, so callers pass sizeof text - 1.
  static string_descriptor* literal(const char* text, std::size_t length) {
    return new_string_from_literal(text, static_cast<std::int32_t>(length));
  }

  // Not installed by the fixture: each test installs this one or a fake, and opens it only if it
  // needs a window.
  window::headless_backend headless;
};

// Polls a condition until a deadline, for waits on another thread.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds deadline = 10s) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  // The condition is tried before the clock, so it is checked at least once even with a deadline
  // of zero.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST_F(WindowOps, ACaptionSetBeforeTheWindowIsHeldForIt) {
  window::install(&headless);
  // "Untitled" is what the reset leaves as the held caption.
  EXPECT_EQ(screen::held_caption(), "Untitled");
  static const char caption[] = "chargement image - test";
  set_window_caption(literal(caption, sizeof caption - 1));
  EXPECT_EQ(headless.caption(), "");  // no window yet: nothing set on it
  EXPECT_EQ(screen::held_caption(), caption);
  open_window();
  EXPECT_EQ(headless.caption(), caption);
}

TEST_F(WindowOps, ACaptionReplacesTheTitleAtOnceAndTheHeldCopy) {
  window::install(&headless);
  open_window();
  EXPECT_EQ(headless.caption(), "Untitled");
  static const char first[] = "first caption";
  static const char second[] = "chargement image";
  set_window_caption(literal(first, sizeof first - 1));
  EXPECT_EQ(headless.caption(), first);
  set_window_caption(literal(second, sizeof second - 1));
  EXPECT_EQ(headless.caption(), second);
  EXPECT_EQ(screen::held_caption(), second);
}

TEST_F(WindowOps, CaptionTextIsCopiedUpToItsFirstZeroByte) {
  struct text_case {
    std::string bytes;
    std::string title;
  };
  // The explicit length 7 keeps the embedded zero, which a plain literal would end at. In the
  // second case the letter or space after each escape is no hex digit, so each escape stays one
  // byte.
  const text_case cases[] = {
      {std::string("abc\0def", 7), "abc"},
      {"\xE9t\xE9 \xE0 Paris", "\xE9t\xE9 \xE0 Paris"},  // single-byte text, kept as it is
      {"", ""},
  };
  window::install(&headless);
  open_window();
  for (const auto& c : cases) {
    // The caption's bytes live in a string the runtime owns and may change afterwards.
    string_descriptor* s = new_string(static_cast<std::uint32_t>(c.bytes.size()), 0);
    if (!c.bytes.empty()) std::memcpy(s->text, c.bytes.data(), c.bytes.size());
    set_window_caption(s);
    // Overwrites the bytes after the call; a title that still pointed at them would now read as a
    // run of x.
    if (!c.bytes.empty()) std::memset(s->text, 'x', c.bytes.size());
    EXPECT_EQ(headless.caption(), c.title);
    EXPECT_EQ(screen::held_caption(), c.title);
    // The statement does not release a string made by new_string, so the test frees it.
    free_string(s);
  }
}

TEST_F(WindowOps, ATemporaryCaptionIsReleasedAndAnotherStringIsLeftAlone) {
  window::install(&headless);
  open_window();
  static const char text[] = "chargement image";
  // Counted before the temporary is made, so coming back to this number means that
  // set_window_caption released it.
  const std::uint32_t before = core::live_string_records();
  set_window_caption(literal(text, sizeof text - 1));
  EXPECT_EQ(core::live_string_records(), before);

  string_descriptor* kept = new_string(4, 0);
  std::memcpy(kept->text, "kept", 4);
  set_window_caption(kept);
  // The one extra record is kept, which stays allocated and readable until the test frees it.
  EXPECT_EQ(core::live_string_records(), before + 1);
  EXPECT_EQ(std::string(kept->text, kept->length), "kept");
  EXPECT_EQ(headless.caption(), "kept");
  free_string(kept);
}

TEST_F(WindowOps, WhileAnErrorIsPendingTheCaptionStaysAndTheTemporaryIsLeftForTheBoundary) {
  window::install(&headless);
  open_window();
  raise_error(258);
  static const char text[] = "chargement image";
  // Here the temporary must survive the call, so the count ends one higher; TearDown resets the
  // strings afterwards.
  const std::uint32_t before = core::live_string_records();
  set_window_caption(literal(text, sizeof text - 1));
  EXPECT_EQ(headless.caption(), "Untitled");
  EXPECT_EQ(screen::held_caption(), "Untitled");
  EXPECT_EQ(core::live_string_records(), before + 1);
  EXPECT_EQ(pending_error.load(), 258);
}

// Copies width × height pixels, so the result can be compared with what a backend stored.
window::icon_image icon_of(const screen::icon_bitmap& b) {
  window::icon_image i;
  i.width = b.width;
  i.height = b.height;
  i.argb.assign(b.argb, b.argb + b.width * b.height);
  return i;
}

// The pixels are compared inside EXPECT_TRUE, so a mismatch is one short failure rather than a
// dump of the values.
void expect_same_icon(const window::icon_image& got, const window::icon_image& want) {
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_TRUE(got.argb == want.argb);
}

TEST_F(WindowOps, TheIconStatementWaitsForTheWindowLookingEvery100Ms) {
  display_test::fake_backend backend;
  window::install(&backend);
  // The call blocks until a window exists, so it needs its own thread; launch::async makes it
  // start at once instead of at the first wait.
  auto done = std::async(std::launch::async, [] { set_window_icon(0, 0, 0); });

  // Read after the launch, so the first look may fall slightly before it. The bound of 190 ms, not
  // the full 200 ms of two periods, leaves room for that.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(eventually([&] { return backend.window_checks >= 3; }));
  // Three looks take at least two periods; a loop that spun would be far quicker.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 190ms);
  // A timeout from a zero wait means that the call is still running.
  EXPECT_EQ(done.wait_for(0s), std::future_status::timeout);
  EXPECT_TRUE(backend.icons().empty());

  // The waiting call notices this at its next look, then sets the icons and returns.
  backend.exists = true;
  ASSERT_EQ(done.wait_for(10s), std::future_status::ready);
  const auto icons = backend.icons();
  ASSERT_EQ(icons.size(), 1u);
  const auto group = screen::program_icon_group();
  // The group runs 128, 64, 48, 32, 16, so entry 3 is the 32×32 big icon and entry 4 the 16×16
  // small one.
  expect_same_icon(icons[0].big, icon_of(group[3]));
  expect_same_icon(icons[0].small, icon_of(group[4]));
  EXPECT_EQ(pending_error.load(), 0);
}

TEST_F(WindowOps, TheIconStatementDoesNothingWhileAnErrorIsPending) {
  display_test::fake_backend backend;
  window::install(&backend);
  raise_error(258);
  auto done = std::async(std::launch::async, [] { set_window_icon(0, 0, 0); });
  // Recorded before the window is made to exist, so a call that ends only because of the window
  // does not count as returned.
  const bool returned = done.wait_for(10s) == std::future_status::ready;
  backend.exists = true;  // lets a wrongly waiting call end, so the test can finish
  done.wait();
  EXPECT_TRUE(returned);
  // No look at all: the pending error is tested before the first check for a window.
  EXPECT_EQ(backend.window_checks, 0);
  EXPECT_TRUE(backend.icons().empty());
}

TEST_F(WindowOps, TheProgramIconGoesToTheHeadlessWindow) {
  window::install(&headless);
  open_window();
  set_window_icon(0, 0, 0);
  set_window_icon(0, 0, 0);  // the second call reuses what the first took
  const auto icons = headless.icons();
  // Big first, then small. Two calls still leave two icons, so a later call replaces the pair
  // instead of adding to it.
  ASSERT_EQ(icons.size(), 2u);
  const auto group = screen::program_icon_group();
  expect_same_icon(icons[0], icon_of(group[3]));
  expect_same_icon(icons[1], icon_of(group[4]));
}

// A width×height image whose every pixel says where it is.
std::shared_ptr<screen::pixel_buffer> coordinate_image(int width, int height) {
  auto pixels = screen::allocate_pixels(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Packs y into bits 12 to 23 and x into the low 12 bits, so both must stay below 4096: x 3,
      // y 2 gives 0xFF002003.
      pixels->row(y)[x] =
          0xFF000000u | static_cast<std::uint32_t>(y) << 12 | static_cast<std::uint32_t>(x);
    }
  }
  return pixels;
}

// The pixel nearest to the centre of each target pixel.
void expect_nearest(const window::icon_image& icon, int size, int width, int height) {
  // The sizes must hold before the loops index argb by them.
  ASSERT_EQ(icon.width, size);
  ASSERT_EQ(icon.height, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Adding 0.5 samples at the target pixel's centre. From 100 wide to 32, x 0 maps to 1.56 and
      // takes column 1, while x 31 maps to 98.44 and takes column 98.
      const int sx = static_cast<int>((x + 0.5) * width / size);
      const int sy = static_cast<int>((y + 0.5) * height / size);
      ASSERT_EQ(icon.argb[y * size + x],
                0xFF000000u | static_cast<std::uint32_t>(sy) << 12 | static_cast<std::uint32_t>(sx))
          << "icon pixel " << x << "," << y << " of " << size;
    }
  }
}

TEST_F(WindowOps, GivenImagesAreScaledToTheIconSizes) {
  window::install(&headless);
  open_window();
  const image_handle wide = screen::add_image_32(coordinate_image(100, 40));
  const image_handle tiny = screen::add_image_32(coordinate_image(3, 5));
  // Usable handles lie below -1, since -1 is the failure handle and 0 upwards are not image
  // handles.
  ASSERT_LT(wide, -1);
  ASSERT_LT(tiny, -1);

  // The third argument is a mask of the images given: 1 for the big one, 2 for the small one, 3
  // for both.
  set_window_icon(wide, tiny, 3);
  auto icons = headless.icons();
  ASSERT_EQ(icons.size(), 2u);
  expect_nearest(icons[0], 32, 100, 40);
  expect_nearest(icons[1], 16, 3, 5);

  // With mask 1 the 0 counts as left out, not as a bad handle, so no error is raised for it.
  set_window_icon(tiny, 0, 1);  // one image given: it is both icons
  icons = headless.icons();
  expect_nearest(icons[0], 32, 3, 5);
  expect_nearest(icons[1], 16, 3, 5);

  // The other way round: only the small image is given, and it is scaled up to 32×32 for the big
  // icon too.
  set_window_icon(0, wide, 2);
  icons = headless.icons();
  expect_nearest(icons[0], 32, 100, 40);
  expect_nearest(icons[1], 16, 100, 40);
  EXPECT_EQ(pending_error.load(), 0);
}

TEST_F(WindowOps, GivenArgumentsThatAreNoImageRaiseTheirErrorAndSetNothing) {
  window::install(&headless);
  open_window();
  const image_handle good = screen::add_image_32(coordinate_image(8, 8));
  struct bad_case {
    image_handle big, small;
    std::uint32_t passed;
    std::int32_t error;
  };
  // Negative handles that name no image give 258; zero and positive values give 5. The mask
  // decides what is looked at: in {0, 0, 1} the first 0 is a given argument and therefore an
  // error.
  const bad_case cases[] = {
      {-1, 0, 1, 258},                         // the failure handle names no image
      {-1000, 0, 1, 258},                      // a slot never used
      {0, -1, 2, 258},    {good, -1, 3, 258},  // a good big icon does not save a bad small one
      {0, 0, 1, 5},                            // not an image handle at all
      {7, 0, 1, 5},       {good, 12, 3, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.big << ", " << c.small << ", mask " << c.passed);
    // Needed in each round: with the last case's error still pending, set_window_icon would return
    // at once and this case would go untested.
    core::reset_errors_for_tests();
    set_window_icon(c.big, c.small, c.passed);
    EXPECT_EQ(pending_error.load(), c.error);
    // Both images are checked before either is set, so even the cases with a good big icon leave
    // the window without icons.
    EXPECT_TRUE(headless.icons().empty());
  }
}

TEST(DefaultWindowIcons, ComeFromTheGroupOrElseFromTheBuiltInImagesScaled) {
  // Each size has one flat colour whose last hex digits spell the size, so the chosen bitmap can
  // be told from its pixels.
  const std::vector<std::uint32_t> p32(32 * 32, 0xFF000032), p16(16 * 16, 0xFF000016),
      p48(48 * 48, 0xFF000048);
  const screen::icon_bitmap i32{32, 32, p32.data()}, i16{16, 16, p16.data()},
      i48{48, 48, p48.data()};
  // Built-in images at sizes other than the system's, to see them scaled.
  std::vector<std::uint32_t> b8(8 * 8), b4(4 * 4);
  // The same packing as coordinate_image, so expect_nearest can check the scaled result: i 10 is x
  // 2, y 1 and gives 0xFF001002.
  for (int i = 0; i < 64; ++i)
    b8[i] = 0xFF000000u | static_cast<std::uint32_t>(i / 8) << 12 | (i % 8);
  for (int i = 0; i < 16; ++i)
    b4[i] = 0xFF000000u | static_cast<std::uint32_t>(i / 4) << 12 | (i % 4);
  const screen::icon_bitmap builtins[] = {{8, 8, b8.data()}, {4, 4, b4.data()}};

  // The 48×48 comes first here, so a choice by position instead of by size would fail.
  const screen::icon_bitmap full[] = {i48, i32, i16};
  auto icons = screen::default_window_icons(full, builtins);
  EXPECT_TRUE(icons.big.argb == p32);
  EXPECT_TRUE(icons.small.argb == p16);

  // Without a 16×16 the 32×32 serves as the small icon too, at its own size and not scaled down.
  const screen::icon_bitmap no_small[] = {i48, i32};
  icons = screen::default_window_icons(no_small, builtins);
  EXPECT_TRUE(icons.big.argb == p32);
  EXPECT_TRUE(icons.small.argb == p32);
  EXPECT_EQ(icons.small.width, 32);

  // A 16×16 alone is no 32×32 icon: the built-in images are used, big and small.
  const screen::icon_bitmap no_big[] = {i48, i16};
  // The second round passes an empty group, which must fall back in the same way as one lacking a
  // 32×32.
  for (auto group :
       {std::span<const screen::icon_bitmap>(no_big), std::span<const screen::icon_bitmap>()}) {
    icons = screen::default_window_icons(group, builtins);
    // Both grow by four, so each source pixel covers a 4×4 block; the 16×16 in no_big is not used
    // even for the small icon.
    expect_nearest(icons.big, 32, 8, 8);
    expect_nearest(icons.small, 16, 4, 4);
  }

  // With neither a group nor built-in images the result is icons without pixels, not a failure.
  icons = screen::default_window_icons({}, {});
  EXPECT_TRUE(icons.big.argb.empty());
  EXPECT_TRUE(icons.small.argb.empty());
}

TEST(BuiltInIcons, HaveTheirSizesInOrderAndArePictures) {
  const auto group = screen::program_icon_group();
  const auto builtins = screen::builtin_icons();
  const int group_sizes[] = {128, 64, 48, 32, 16};
  const int builtin_sizes[] = {32, 16};
  // The order and number matter beyond this test: others take entries 3 and 4 of the group by
  // index. Checked with ASSERT because the loops below index up to these sizes.
  ASSERT_EQ(group.size(), 5u);
  ASSERT_EQ(builtins.size(), 2u);
  auto check = [](const screen::icon_bitmap& image, int size) {
    SCOPED_TRACE(testing::Message() << "icon of " << size);
    EXPECT_EQ(image.width, size);
    EXPECT_EQ(image.height, size);
    ASSERT_NE(image.argb, nullptr);
    const std::vector<std::uint32_t> pixels(image.argb, image.argb + size * size);
    // Drawn on a transparent ground, with opaque shapes of several colours.
    EXPECT_EQ(pixels.front() >> 24, 0u);
    std::set<std::uint32_t> opaque_colours;
    for (std::uint32_t p : pixels) {
      // Partly transparent pixels, such as blended edges, are left out so that they cannot make up
      // the number of colours.
      if (p >> 24 == 0xFF) opaque_colours.insert(p & 0xFFFFFF);
    }
    EXPECT_GE(opaque_colours.size(), 4u);
  };
  for (int i = 0; i < 5; ++i) check(group[i], group_sizes[i]);
  for (int i = 0; i < 2; ++i) check(builtins[i], builtin_sizes[i]);
  // Compares all 1024 pixels of the two 32×32 icons. They must differ, so that the program's icon
  // can be told from the built-in one.
  EXPECT_FALSE(std::equal(group[3].argb, group[3].argb + 32 * 32, builtins[0].argb));
}

}  // namespace
