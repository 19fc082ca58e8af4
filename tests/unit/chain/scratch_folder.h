// Test side: a fresh temporary folder made the current directory for one test (and removed
// after it), the recorded error cleared and the start-up screen anew, plus helpers to look at
// descriptors and permissions.
// Needs POSIX and GoogleTest. Test thread only.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/runtime.h"
#include "runtime/core/errors.h"
#include "runtime/screen/lifecycle.h"

namespace chain_test {

class scratch_folder_test : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "chain-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    scratch_ = std::filesystem::canonical(pattern);
    std::filesystem::current_path(scratch_);
    core::reset_errors_for_tests();
    screen::reset_for_tests();
  }

  void TearDown() override {
    std::filesystem::current_path(original_);
    std::error_code ignored;
    std::filesystem::permissions(scratch_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(scratch_, ignored);
    core::reset_errors_for_tests();
  }

  const std::filesystem::path& scratch() const { return scratch_; }

 private:
  std::filesystem::path original_;
  std::filesystem::path scratch_;
};

// Open descriptors of this process.
inline std::size_t open_descriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// Runs `body` where file permissions bind: as is when not root, else in a child process that
// has given up root (the scratch folder is handed to that user first). Failures inside the
// child fail the test through its exit status.
inline void without_root(const std::filesystem::path& scratch, const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  constexpr uid_t nobody = 65534;
  ASSERT_EQ(::chown(scratch.c_str(), nobody, nobody), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(2);
    body();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "the unprivileged part ended abnormally";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part failed (see its output above)";
}

}  // namespace chain_test
