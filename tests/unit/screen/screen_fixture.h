// Fixture of the screen tests: a fresh start-up screen, no pending error, empty key buffer and
// run state, and a way to pass text as the runtime's strings. Program-thread calls only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/runtime.h"
#include "runtime/core/errors.h"
#include "runtime/core/process.h"
#include "runtime/input/keys.h"
#include "runtime/screen/images.h"
#include "runtime/screen/lifecycle.h"
#include "runtime/screen/pixel_buffer.h"
#include "runtime/screen/screen_inspect.h"
#include "tests/unit/screen/screen_dump.h"

namespace screen_test {

// A read-only string over bytes that the holder keeps alive.
class text_arg {
 public:
  explicit text_arg(std::string bytes) : bytes_(std::move(bytes)) {
    descriptor_.text = bytes_.data();
    descriptor_.length = static_cast<std::int32_t>(bytes_.size());
    descriptor_.flags = string_flag_read_only;
  }
  string_descriptor* get() { return &descriptor_; }

 private:
  std::string bytes_;
  string_descriptor descriptor_;
};

inline void print(const std::string& bytes, bool new_line = false) {
  text_arg text(bytes);
  print_string(text.get(), new_line ? 1 : 0);
}

// A w×h picture whose every pixel differs, so that moved or kept rows can be told apart.
inline std::shared_ptr<screen::pixel_buffer> patterned_pixels(std::int32_t width,
                                                              std::int32_t height) {
  auto pixels = screen::allocate_pixels(width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const auto mix = static_cast<std::uint32_t>(y * 613 + x * 7 + 1) & 0xFFFFFF;
      pixels->row(y)[x] = 0xFF000000u | mix;
    }
  }
  return pixels;
}

inline void reset_run_state() {
  auto& run = core::run();
  run.stop_requested.store(false);
  run.close_requested.store(false);
  run.exit_acknowledged.store(false);
  run.stop_state.store(0);
  run.suspended.store(false);
}

class screen_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::reset_for_tests();
    core::reset_errors_for_tests();
    input::reset_for_tests();
    reset_run_state();
  }
  void TearDown() override {
    core::reset_errors_for_tests();
    reset_run_state();
  }

  static screen::page_view page() { return screen::inspect_write_page(); }
};

}  // namespace screen_test
