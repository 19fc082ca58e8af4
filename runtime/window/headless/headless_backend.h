// The headless window backend: an in-memory window for tests. Keys and box answers are
// scripted, every box is recorded with its caption and text, presented frames are kept.
// Needs display (frames), input (key events). Every member may be called from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/frames.h"
#include "runtime/input/keys.h"
#include "runtime/window/backend.h"

namespace window {

class headless_backend : public backend {
 public:
  struct box_record {
    box_buttons buttons;
    std::string caption;
    std::string text;
    box_answer answer;
  };

  // Answers for the next boxes, in order; with none left a Yes/No box is answered yes, an OK box ok.
  void script_box_answers(std::vector<box_answer> answers);
  std::vector<box_record> boxes() const;
  // Called inside show_box, on the showing thread, before the answer is returned.
  void on_box(std::function<void(const box_record&)> observer);

  std::optional<display::frame> last_frame() const;
  std::uint64_t frames_presented() const;
  std::string caption() const;
  std::vector<icon_image> icons() const;
  bool is_open() const;

  // Input as the window thread would deliver it.
  void press(const input::key_press& key);
  void request_close();

  // Waits up to `deadline` for `condition` (checked after every presented frame, box, caption
  // change, and at least every 10 ms). True when it held.
  bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds deadline);

  // Opening can be made to fail, as a missing display would.
  void fail_open(std::string reason);

  bool open(int width, int height, const std::string& caption, std::string& error) override;
  void run() override;
  bool window_exists() const override;
  void set_caption(const std::string& latin1_caption) override;
  void set_icons(const icon_image& big_icon, const icon_image& small_icon) override;
  void frame_published() override;
  box_answer show_box(box_buttons buttons, const std::string& caption,
                      const std::string& text) override;

  int width() const;
  int height() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  bool frame_waiting_ = false;
  std::optional<std::string> fail_reason_;
  int width_ = 0;
  int height_ = 0;
  std::string caption_;
  std::vector<icon_image> icons_;
  std::deque<box_answer> scripted_answers_;
  std::vector<box_record> boxes_;
  std::function<void(const box_record&)> box_observer_;
  std::optional<display::frame> last_frame_;
  std::uint64_t frames_presented_ = 0;
};

}  // namespace window
