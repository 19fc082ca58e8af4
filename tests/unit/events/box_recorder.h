// A window backend that only answers boxes, recording each one.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/window/backend.h"

// Stands in for the real window: show_box stores each request in `shown` and replies from the
// front of `answers`, while the other overrides do nothing or report success. The mutex is held
// throughout show_box, so a test reading `shown` while another thread may be in there takes it
// too.
struct box_recorder : window::backend {
  struct box {
    window::box_buttons buttons;
    std::string caption;
    std::string text;
  };
  std::mutex mutex;
  std::vector<box> shown;
  std::deque<window::box_answer> answers;

  bool open(int, int, const std::string&, std::string&) override { return true; }
  void run() override {}
  bool window_exists() const override { return true; }
  void set_caption(const std::string&) override {}
  void set_icons(const window::icon_image&, const window::icon_image&) override {}
  void frame_published() override {}
  window::box_answer show_box(window::box_buttons b, const std::string& caption,
                              const std::string& text) override {
    std::lock_guard lock(mutex);
    shown.push_back({b, caption, text});
    // With nothing scripted, an ok box gets ok and any other gets yes, which lets check_events
    // return.
    if (answers.empty()) return b == window::box_buttons::ok ? window::box_answer::ok
                                                             : window::box_answer::yes;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
};
