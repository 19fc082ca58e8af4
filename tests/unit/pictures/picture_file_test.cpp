// Reading the picture file: only existing regular files, read whole, decoded by content; every
// other kind of name is refused at once, without blocking.
#include "runtime/pictures/picture_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "picture_checks.h"
#include "sample_pictures.h"
#include "scratch_dir.h"

namespace {

using namespace sample_pictures;

TEST(picture_file, reads_the_whole_file) {
  scratch_dir dir;
  bytes content(70000);
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 13);
  const pictures::read_result read = pictures::read_whole_file(dir.write("data.bin", content));
  ASSERT_TRUE(read.refusal.empty()) << read.refusal;
  ASSERT_EQ(read.bytes.size, content.size());
  EXPECT_TRUE(std::equal(content.begin(), content.end(), read.bytes.data.get()));
}

TEST(picture_file, content_decides_not_the_name) {
  scratch_dir dir;
  const rgba_picture png_pixels = busy_pattern(12, 9, true);
  const rgba_picture bmp_pixels = busy_pattern(7, 5, false);
  dir.write("image.jpg", encode_png(png_pixels, 6));
  dir.write("picture.png", encode_bmp(bmp_pixels, 24, false));

  // A relative name is taken from the current directory.
  current_directory inside(dir.path());
  const auto png = pictures::load_picture_file("image.jpg");
  EXPECT_TRUE(picture_checks::matches(png.picture.get(), png_pixels, 0)) << png.refusal;
  const auto bmp = pictures::load_picture_file("picture.png");
  EXPECT_TRUE(picture_checks::matches(bmp.picture.get(), bmp_pixels, 0)) << bmp.refusal;
}

TEST(picture_file, refuses_names_that_are_not_readable_regular_files) {
  scratch_dir dir;
  dir.write("a", encode_png(busy_pattern(2, 2, false), 2));
  std::filesystem::create_directory(dir.file("image.jpg"));
  dir.write("empty", {});
  const std::string with_nul = dir.file("a") + std::string("\0b", 2);

  const std::pair<const char*, std::string> cases[] = {
      {"empty name", ""},
      {"missing file", dir.file("missing.jpg")},
      {"directory", dir.file("image.jpg")},
      {"device", "/dev/zero"},
      {"empty file", dir.file("empty")},
      {"NUL inside the name", with_nul},
  };
  for (const auto& [what, name] : cases) {
    const auto result = pictures::load_picture_file(name);
    EXPECT_FALSE(result.picture) << what;
    EXPECT_FALSE(result.refusal.empty()) << what;
  }
  // The same file without the NUL tail is a picture: the refusal above was the name's.
  EXPECT_TRUE(pictures::load_picture_file(dir.file("a")));
}

// Runs in a death-test child under an alarm: a reader that blocked would be killed by it.
[[noreturn]] void load_within_seconds(const std::string& name) {
  alarm(20);
  const auto result = pictures::load_picture_file(name);
  std::_Exit(result.picture ? 1 : 0);
}

TEST(picture_file, a_fifo_is_refused_without_blocking) {
  scratch_dir dir;
  ASSERT_EQ(mkfifo(dir.file("image.jpg").c_str(), 0600), 0);
  EXPECT_EXIT(load_within_seconds(dir.file("image.jpg")), testing::ExitedWithCode(0), "");
}

TEST(picture_file, an_unreadable_file_is_refused) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
  scratch_dir dir;
  const std::string name = dir.write("image.jpg", encode_png(busy_pattern(2, 2, false), 2));
  ASSERT_EQ(chmod(name.c_str(), 0), 0);
  EXPECT_FALSE(pictures::load_picture_file(name));
}

}  // namespace
