// load_image_file as the program uses it: modes, the write page's kind, failures as -1 without
// an error, and nothing read while an error is pending.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "picture_checks.h"
#include "platform/runtime.h"
#include "runtime/core/errors.h"
#include "runtime/screen/image_access.h"
#include "runtime/screen/images.h"
#include "runtime/screen/lifecycle.h"
#include "sample_pictures.h"
#include "scratch_dir.h"

namespace {

using namespace sample_pictures;

// Passed as the third argument when the mode counts. Passing 0 there makes load_image_file ignore
// the mode value.
constexpr std::uint32_t mode_given = 1;

// Gives each test a fresh screen and error state and a real picture on disk. The file is a PNG
// although it is called image.jpg, so its pixels can be compared exactly.
class load_image_file_test : public testing::Test {
 protected:
  void SetUp() override {
    // Both resets come first, because a load returns 0 without reading anything while an error is
    // pending.
    screen::reset_for_tests();
    core::reset_errors_for_tests();
    pixels = busy_pattern(24, 20, true);
    picture_name = dir.write("image.jpg", encode_png(pixels, 6));
  }
  // Some tests end with an error pending on purpose; clearing it keeps it from reaching later
  // tests in the same process.
  void TearDown() override { core::reset_errors_for_tests(); }

  // A counted string over `text`, as the runtime passes names (not terminated).
  string_descriptor name(const std::string& text) {
    // The descriptor points into `held`, not into `text`, so a temporary string may be passed. The
    // next call of name() replaces `held`, so only the latest descriptor may be used.
    held = text;
    string_descriptor d;
    d.text = held.data();
    d.length = static_cast<std::int32_t>(held.size());
    d.flags = string_flag_read_only;
    return d;
  }

  scratch_dir dir;
  rgba_picture pixels;
  std::string picture_name;
  std::string held;
};

TEST_F(load_image_file_test, mode_32_makes_a_32_bit_image_of_the_picture) {
  string_descriptor file = name(picture_name);
  const string_descriptor before = file;
  const image_handle handle = load_image_file(&file, 32, mode_given);
  // Images get handles of -2 and below, which leaves -1 for a failed load and 0 for a raised
  // error.
  EXPECT_LE(handle, -2);
  EXPECT_EQ(pending_error.load(), 0);
  EXPECT_TRUE(picture_checks::matches(screen::image_pixels(handle).get(), pixels, 0));
  // The name is the caller's: still as it was.
  EXPECT_EQ(file.text, before.text);
  // Length and flags are compared too, so a load that trimmed or re-marked the descriptor would be
  // noticed.
  EXPECT_EQ(file.length, before.length);
  EXPECT_EQ(file.flags, before.flags);
}

TEST_F(load_image_file_test, mode_33_makes_a_hardware_image) {
  string_descriptor file = name(picture_name);
  const image_handle handle = load_image_file(&file, 33, mode_given);
  EXPECT_LE(handle, -2);
  EXPECT_TRUE(picture_checks::matches(screen::image_pixels(handle).get(), pixels, 0));
  // A hardware image cannot become the write page.
  set_screen(handle, 0, 0, 0, 0, 1);
  // The load itself succeeded, so this error 5 comes from set_screen.
  EXPECT_EQ(pending_error.load(), 5);
}

TEST_F(load_image_file_test, each_load_makes_a_new_image) {
  string_descriptor file = name(picture_name);
  const image_handle first = load_image_file(&file, 32, mode_given);
  const image_handle second = load_image_file(&file, 32, mode_given);
  EXPECT_LE(first, -2);
  EXPECT_LE(second, -2);
  EXPECT_NE(first, second);
}

// 256 is neither loaded nor rejected like other unsupported modes: it gives the quiet -1 of a
// failed load.
TEST_F(load_image_file_test, mode_256_yields_minus_one_without_error) {
  string_descriptor file = name(picture_name);
  EXPECT_EQ(load_image_file(&file, 256, mode_given), -1);
  EXPECT_EQ(pending_error.load(), 0);
}

TEST_F(load_image_file_test, other_given_modes_raise_error_5_and_return_0) {
  // Takes the neighbours of the special modes 32, 33 and 256, and -32 for a lost sign.
  for (std::int32_t mode : {0, 1, 8, 31, 34, 255, 257, -1, -32}) {
    // Without this the error from the previous round would make the next call return 0 before it
    // looked at the mode.
    core::reset_errors_for_tests();
    string_descriptor file = name(picture_name);
    EXPECT_EQ(load_image_file(&file, mode, mode_given), 0) << "mode " << mode;
    EXPECT_EQ(pending_error.load(), 5) << "mode " << mode;
  }
}

TEST_F(load_image_file_test, without_a_mode_the_write_page_decides) {
  string_descriptor file = name(picture_name);
  // The start-up text screen: no image kind to follow.
  EXPECT_EQ(load_image_file(&file, 32, 0), 0);  // the mode value is ignored when not given
  // Had the ignored 32 been used, the load would have succeeded and no error would be pending.
  EXPECT_EQ(pending_error.load(), 5);

  // The error just provoked has to go, or the loads below would return 0 at once.
  core::reset_errors_for_tests();
  const image_handle screen_image = load_image_file(&file, 32, mode_given);
  set_screen(screen_image, 0, 0, 0, 0, 1);
  ASSERT_EQ(pending_error.load(), 0);
  ASSERT_EQ(screen::write_page_kind(), screen::page_kind::rgba32);
  // A given mode 0 raises error 5, so success here shows that the kind of the write page was used
  // instead.
  const image_handle handle = load_image_file(&file, 0, 0);
  EXPECT_LE(handle, -2);
  EXPECT_NE(handle, screen_image);
  EXPECT_TRUE(picture_checks::matches(screen::image_pixels(handle).get(), pixels, 0));
}

TEST_F(load_image_file_test, failures_yield_minus_one_and_raise_nothing) {
  // Starts like a JPEG, but its first segment announces 16 bytes and the file ends after the four
  // letters, so opening works and decoding fails.
  dir.write("broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'});
  std::filesystem::create_directory(dir.file("folder.jpg"));
  const std::pair<const char*, std::string> cases[] = {
      {"empty name", ""},
      {"missing", dir.file("missing.jpg")},
      {"directory", dir.file("folder.jpg")},
      {"undecodable", dir.file("broken.jpg")},
  };
  for (const auto& [what, text] : cases) {
    string_descriptor file = name(text);
    EXPECT_EQ(load_image_file(&file, 32, mode_given), -1) << what;
    EXPECT_EQ(pending_error.load(), 0) << what;
    // Besides the error code, the event flag must stay clear, so the program is not interrupted by
    // a failed load.
    EXPECT_EQ(event_pending.load(), 0) << what;
  }
  // A missing descriptor counts as a failed load as well.
  EXPECT_EQ(load_image_file(nullptr, 32, mode_given), -1);
}

TEST_F(load_image_file_test, a_relative_name_is_read_from_the_current_directory) {
  // `inside` has to live until the load is done, since the bare name is resolved during that call.
  current_directory inside(dir.path());
  string_descriptor file = name("image.jpg");
  const image_handle handle = load_image_file(&file, 32, mode_given);
  EXPECT_TRUE(picture_checks::matches(screen::image_pixels(handle).get(), pixels, 0));
}

// Counts the opens of files in `folder` since the watch began.
class open_watch {
 public:
  // Non-blocking, so that reading an empty event queue returns -1 at once instead of hanging the
  // test.
  explicit open_watch(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
    // A watch on a folder also reports opens of the files in it.
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
  }
  ~open_watch() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  // Reading takes the events out of the queue, so a later call tells only of opens that came after
  // this one.
  bool saw_an_open() {
    // The kernel fills the buffer with inotify_event records, hence the alignment.
    alignas(inotify_event) char buffer[4096];
    return read(fd_, buffer, sizeof buffer) > 0;
  }

 private:
  int fd_;
};

TEST_F(load_image_file_test, reads_nothing_while_an_error_is_pending) {
  string_descriptor file = name(picture_name);
  // Starts after SetUp has written the picture, so that write is not counted as an open.
  open_watch watch(dir.path());
  ASSERT_TRUE(watch.ok());

  raise_error(7);
  EXPECT_EQ(load_image_file(&file, 32, mode_given), 0);
  EXPECT_EQ(load_image_file(&file, 99, mode_given), 0);  // not even a bad mode is noticed
  EXPECT_EQ(pending_error.load(), 7);
  // Must be asked before the successful load below, which opens the file itself.
  EXPECT_FALSE(watch.saw_an_open());

  core::reset_errors_for_tests();
  EXPECT_LE(load_image_file(&file, 32, mode_given), -2);
  EXPECT_TRUE(watch.saw_an_open());  // the watch does see a real load
}

}  // namespace
