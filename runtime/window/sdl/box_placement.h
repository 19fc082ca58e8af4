// Puts a message box in the middle of its owner window. SDL's X11 box adds the owner's position
// twice and sits a third of the way down, so a watcher on a connection of its own waits for the
// box to be mapped and moves it. Needs Xlib. A box_placer is made and dropped on one thread;
// its watcher runs on a thread of its own.
#pragma once

// Xlib stays out of this header: its macros clash with ordinary names.
struct _XDisplay;

#include <string>
#include <thread>

namespace window::sdl {

struct rectangle {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Top-left corner for a box of box_width×box_height centred over `owner`, kept on the screen
// (screen_width×screen_height) where the box fits on it.
void centred_box_position(const rectangle& owner, int box_width, int box_height, int screen_width,
                          int screen_height, int& x, int& y);

// Makes X errors on the placers' own connections harmless (a box may be gone between two
// requests) and hands every other error to the handler installed before. Call once, on the
// thread that owns the window system, after it has set up its own handler.
void install_box_error_filter();

class box_placer {
 public:
  // Starts watching before the box exists, so its mapping cannot be missed. Does nothing when
  // the display cannot be opened or `owner` is 0.
  box_placer(unsigned long owner, std::string utf8_title);
  ~box_placer();
  box_placer(const box_placer&) = delete;
  box_placer& operator=(const box_placer&) = delete;

 private:
  void watch();

  _XDisplay* display_ = nullptr;
  unsigned long owner_ = 0;
  std::string title_;
  int stop_pipe_[2] = {-1, -1};
  std::thread watcher_;
};

}  // namespace window::sdl
