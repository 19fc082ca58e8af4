// The window backend seam: what the runtime asks of a window, and what a window hands back.
// Implemented by window/sdl (the real window) and window/headless (tests). The screen knows
// nothing of the backend's toolkit; the backend knows nothing of text cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace window {

enum class box_buttons { yes_no, ok };
enum class box_answer { yes, no, ok, not_shown };

struct icon_image {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> argb;  // 0xAARRGGBB, rows top to bottom
};

class backend {
 public:
  virtual ~backend() = default;

  // Main thread. Opens the window with a client area of width×height. On failure returns false
  // and sets `error` to one line for standard error.
  virtual bool open(int width, int height, const std::string& caption, std::string& error) = 0;
  // Main thread. Runs the event loop until the process ends: presents frames taken from
  // display::frames(), feeds keys and close requests into input/.
  virtual void run() = 0;

  // Any thread.
  virtual bool window_exists() const = 0;
  virtual void set_caption(const std::string& latin1_caption) = 0;
  virtual void set_icons(const icon_image& big_icon, const icon_image& small_icon) = 0;
  // Display thread: a new frame waits in display::frames().
  virtual void frame_published() = 0;
  // Program thread: shows a system-modal box owned by the window and waits for the answer.
  virtual box_answer show_box(box_buttons buttons, const std::string& caption,
                              const std::string& text) = 0;
};

// The backend in use; installed by the session before any thread starts.
void install(backend* b);
backend* current();

}  // namespace window
