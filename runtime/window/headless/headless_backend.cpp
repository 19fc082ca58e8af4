/*
 * Plays the part of a window in memory: what the runtime sets is recorded under one mutex, and the
 * accessors hand out copies of it. A published frame only raises a flag; the loop in run() then
 * takes the frame from display::frames(), stores it and counts it. Changes are signalled on one
 * condition variable, which both run() and wait_until() sleep on.
 */
#include "runtime/window/headless/headless_backend.h"

#include <utility>

namespace window {

void headless_backend::script_box_answers(std::vector<box_answer> answers) {
  std::lock_guard lock(mutex_);
  // Replaces the answers still queued rather than adding to them.
  scripted_answers_.assign(answers.begin(), answers.end());
}

std::vector<headless_backend::box_record> headless_backend::boxes() const {
  std::lock_guard lock(mutex_);
  return boxes_;
}

void headless_backend::on_box(std::function<void(const box_record&)> observer) {
  std::lock_guard lock(mutex_);
  box_observer_ = std::move(observer);
}

std::optional<display::frame> headless_backend::last_frame() const {
  std::lock_guard lock(mutex_);
  return last_frame_;
}

std::uint64_t headless_backend::frames_presented() const {
  std::lock_guard lock(mutex_);
  return frames_presented_;
}

std::string headless_backend::caption() const {
  std::lock_guard lock(mutex_);
  return caption_;
}

std::vector<icon_image> headless_backend::icons() const {
  std::lock_guard lock(mutex_);
  return icons_;
}

// Takes no lock here, because window_exists() locks mutex_ itself and the mutex is not recursive.
bool headless_backend::is_open() const { return window_exists(); }

int headless_backend::width() const {
  std::lock_guard lock(mutex_);
  return width_;
}

int headless_backend::height() const {
  std::lock_guard lock(mutex_);
  return height_;
}

void headless_backend::press(const input::key_press& key) { input::on_key_press(key); }

void headless_backend::request_close() { input::on_close_request(); }

// The condition runs with mutex_ released, so it may call the accessors, which lock it. A change
// signalled between the check and the sleep can be missed, hence the 10 ms cap on each sleep. The
// condition is tested before the time, so even a zero deadline gets one check; with 25 ms the last
// check comes at about 30 ms.
bool headless_backend::wait_until(const std::function<bool()>& condition,
                                  std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  std::unique_lock lock(mutex_);
  for (;;) {
    lock.unlock();
    const bool held = condition();
    lock.lock();
    if (held) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    changed_.wait_for(lock, std::chrono::milliseconds(10));
  }
}

void headless_backend::fail_open(std::string reason) {
  std::lock_guard lock(mutex_);
  fail_reason_ = std::move(reason);
}

bool headless_backend::open(int width, int height, const std::string& caption,
                            std::string& error) {
  std::lock_guard lock(mutex_);
  // The reason is kept, so later calls fail too, and the window still counts as not existing.
  if (fail_reason_) {
    error = *fail_reason_;
    return false;
  }
  open_ = true;
  width_ = width;
  height_ = height;
  caption_ = caption;
  changed_.notify_all();
  return true;
}

void headless_backend::run() {
  std::unique_lock lock(mutex_);
  frame_waiting_ = true;  // a frame may have been published before the window opened
  for (;;) {
    changed_.wait(lock, [this] { return frame_waiting_; });
    // Cleared before the frame is taken: a publish during the take raises it again and causes
    // another pass, and a pass that finds no new frame changes nothing.
    frame_waiting_ = false;
    lock.unlock();
    std::optional<display::frame> frame = display::frames().take_if_new();
    lock.lock();
    if (frame) {
      // As a real window does: the client area follows the frame's size.
      width_ = frame->width;
      height_ = frame->height;
      last_frame_ = std::move(frame);
      ++frames_presented_;
      changed_.notify_all();
    }
  }
}

bool headless_backend::window_exists() const {
  std::lock_guard lock(mutex_);
  return open_;
}

void headless_backend::set_caption(const std::string& latin1_caption) {
  std::lock_guard lock(mutex_);
  caption_ = latin1_caption;
  changed_.notify_all();
}

void headless_backend::set_icons(const icon_image& big_icon, const icon_image& small_icon) {
  std::lock_guard lock(mutex_);
  // Big icon first, small second; the list is empty until the first call.
  icons_ = {big_icon, small_icon};
  changed_.notify_all();
}

void headless_backend::frame_published() {
  std::lock_guard lock(mutex_);
  frame_waiting_ = true;
  changed_.notify_all();
}

box_answer headless_backend::show_box(box_buttons buttons, const std::string& caption,
                                      const std::string& text) {
  std::lock_guard lock(mutex_);
  box_answer answer = buttons == box_buttons::ok ? box_answer::ok : box_answer::yes;
  if (!scripted_answers_.empty()) {
    answer = scripted_answers_.front();
    scripted_answers_.pop_front();
  }
  boxes_.push_back({buttons, caption, text, answer});
  // The observer runs with mutex_ held, so it must not call members that lock it; the box is
  // already recorded with its answer by then.
  if (box_observer_) box_observer_(boxes_.back());
  changed_.notify_all();
  return answer;
}

}  // namespace window
