// The real window: SDL2 (x11 driver) for the window, its events and message boxes, GLEW and
// legacy OpenGL for presenting frames, Xlib for both icons. open() and run() on the process's
// first thread; the other members from any thread (they hand their work to the first thread).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "runtime/window/backend.h"
#include "runtime/window/sdl/frame_pacer.h"
#include "runtime/window/sdl/frame_presenter.h"

struct SDL_Window;
union SDL_Event;

namespace window {

class sdl_backend : public backend {
 public:
  // Before any other thread of the process starts (it may adjust the environment).
  sdl_backend();
  ~sdl_backend() override;
  sdl_backend(const sdl_backend&) = delete;
  sdl_backend& operator=(const sdl_backend&) = delete;

  bool open(int width, int height, const std::string& caption, std::string& error) override;
  [[noreturn]] void run() override;

  bool window_exists() const override;
  void set_caption(const std::string& latin1_caption) override;
  void set_icons(const icon_image& big_icon, const icon_image& small_icon) override;
  void frame_published() override;
  box_answer show_box(box_buttons buttons, const std::string& caption,
                      const std::string& text) override;

  // Main thread, after open(): whether the context offers GL_EXT_framebuffer_object.
  bool has_framebuffer_object() const { return has_framebuffer_object_; }

 private:
  void post(std::function<void()> command);
  void wake();
  void run_commands();
  void handle(const SDL_Event& event);
  void note_configured_size(int width, int height);
  void accept_frame(display::frame frame);
  // The window must be drawn again: with the frame held, or with a fresh one asked of the
  // display thread.
  void draw_again();
  void resize_client_area(int width, int height);
  void present();
  int next_wait_ms() const;

  // Set once open() has succeeded; the window itself is used only on the first thread.
  std::atomic<bool> exists_{false};
  SDL_Window* window_ = nullptr;
  void* gl_context_ = nullptr;
  void* x_display_ = nullptr;
  unsigned long x_window_ = 0;
  std::uint32_t wake_event_ = 0;
  bool has_framebuffer_object_ = false;

  std::mutex commands_mutex_;
  std::deque<std::function<void()>> commands_;
  std::atomic<bool> wake_posted_{false};
  std::atomic<bool> frame_waiting_{false};

  // First thread only.
  sdl::frame_presenter presenter_;
  sdl::frame_pacer pacer_;
  bool needs_draw_ = false;
  bool shown_any_ = false;
  // The X request serial of the last swap: Expose events from before it need no new drawing.
  unsigned long swap_serial_ = 0;
  int requested_width_ = 0;   // the client area asked for last
  int requested_height_ = 0;
  int configured_width_ = 0;  // the client area the X server reports
  int configured_height_ = 0;
};

}  // namespace window
