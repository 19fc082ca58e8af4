// A window backend for tests that records what the runtime asked of it.
// Every member may be called from any thread.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/window/backend.h"

namespace display_test {

class fake_backend : public window::backend {
 public:
  std::atomic<bool> exists{false};
  std::atomic<int> frames_published{0};
  mutable std::atomic<int> window_checks{0};

  bool open(int, int, const std::string&, std::string&) override { return exists = true; }
  void run() override {}
  bool window_exists() const override {
    ++window_checks;
    return exists;
  }
  void set_caption(const std::string& caption) override {
    std::lock_guard lock(mutex_);
    captions_.push_back(caption);
  }
  void set_icons(const window::icon_image& big, const window::icon_image& small) override {
    std::lock_guard lock(mutex_);
    icons_.push_back({big, small});
  }
  void frame_published() override { ++frames_published; }
  window::box_answer show_box(window::box_buttons, const std::string&,
                              const std::string&) override {
    return window::box_answer::not_shown;
  }

  std::vector<std::string> captions() const {
    std::lock_guard lock(mutex_);
    return captions_;
  }
  struct icon_pair {
    window::icon_image big, small;
  };
  std::vector<icon_pair> icons() const {
    std::lock_guard lock(mutex_);
    return icons_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> captions_;
  std::vector<icon_pair> icons_;
};

// Installs a backend for one test and takes it away again.
class installed_backend {
 public:
  explicit installed_backend(window::backend* b) { window::install(b); }
  ~installed_backend() { window::install(nullptr); }
  installed_backend(const installed_backend&) = delete;
  installed_backend& operator=(const installed_backend&) = delete;
};

}  // namespace display_test
