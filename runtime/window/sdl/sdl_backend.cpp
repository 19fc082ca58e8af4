#include "runtime/window/sdl/sdl_backend.h"

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "runtime/core/errors.h"
#include "runtime/core/process.h"
#include "runtime/core/program_info.h"
#include "runtime/display/redraw_request.h"
#include "runtime/input/keys.h"
#include "runtime/window/sdl/box_placement.h"
#include "runtime/window/sdl/key_translation.h"
#include "runtime/window/sdl/message_box.h"
#include "runtime/window/sdl/text_encoding.h"
#include "runtime/window/sdl/window_icons.h"

namespace window {
namespace {

using steady = sdl::frame_pacer::clock;

constexpr auto present_period = std::chrono::nanoseconds(1'000'000'000 / 60);
constexpr int idle_wait_ms = 1000;
// X11 keeps window sizes in signed 16 bits.
constexpr int largest_client_side = 32767;

std::string display_description() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return "an X display (DISPLAY is not set)";
  return std::string("the X display \"") + display + "\"";
}

// Losing the X server is fatal. Xlib's own handler would call exit(), whose static destructors
// hang under the runtime's running threads; end the way every fatal window error ends.
int on_lost_display(Display* display) {
  const std::string line = "freeglut (" + core::program_name(core::info().command_word) +
                           "): lost the connection to the X display \"" +
                           DisplayString(display) + "\"\n";
  [[maybe_unused]] const auto written = write(STDERR_FILENO, line.data(), line.size());
  core::end_process(1);
}

}  // namespace

sdl_backend::sdl_backend() : pacer_(present_period) {
  // Mesa's software renderer starts a thread per core and wakes them all for every frame; for
  // copying one picture to the screen a single thread costs half the CPU and is no slower
  // (measured with 640x400 and 6000x4000 frames). Set here, before any other thread exists,
  // and only when the user has not chosen.
  setenv("LP_NUM_THREADS", "1", 0);
}

sdl_backend::~sdl_backend() {
  exists_.store(false);
  if (gl_context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_context_));
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool sdl_backend::open(int width, int height, const std::string& caption, std::string& error) {
  // Boxes and their placement talk to the X server from other threads.
  XInitThreads();
  // A kill signal should end the process, not arrive as a close request that a busy program
  // might not obey.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Only a real X display will do; SDL would otherwise fall back to an off-screen driver.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = "cannot open " + display_description() + ": " + SDL_GetError();
    return false;
  }

  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Frames are opaque pictures: no alpha, depth or stencil planes, which for a big picture
  // would cost as much memory as the picture itself.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  const std::string title = sdl::latin1_to_utf8(caption);
  // Not resizable: SDL then sets the minimum and maximum size hints to the client area.
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                             height, SDL_WINDOW_OPENGL);
  if (window_ == nullptr) {
    error = std::string("cannot create the window: ") + SDL_GetError();
    return false;
  }
  gl_context_ = SDL_GL_CreateContext(window_);
  if (gl_context_ == nullptr || SDL_GL_MakeCurrent(window_, gl_context_) != 0) {
    error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
    return false;
  }
  glewExperimental = GL_TRUE;
  const GLenum glew = glewInit();
  if (glew != GLEW_OK) {
    error = std::string("cannot load the OpenGL entry points: ") +
            reinterpret_cast<const char*>(glewGetErrorString(glew));
    return false;
  }
  has_framebuffer_object_ = glewIsSupported("GL_EXT_framebuffer_object") == GL_TRUE;
  // Where vertical sync exists it spares tearing; where it does not, the pacer caps the rate.
  SDL_GL_SetSwapInterval(1);
  presenter_.init();

  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    x_display_ = info.info.x11.display;
    x_window_ = info.info.x11.window;
  }
  // ConfigureNotify tells when the X server has really resized the window.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_StopTextInput();
  wake_event_ = SDL_RegisterEvents(1);
  sdl::install_box_error_filter();
  XSetIOErrorHandler(on_lost_display);

  SDL_GL_GetDrawableSize(window_, &configured_width_, &configured_height_);
  requested_width_ = configured_width_;
  requested_height_ = configured_height_;
  exists_.store(true);
  return true;
}

bool sdl_backend::window_exists() const { return exists_.load(); }

void sdl_backend::post(std::function<void()> command) {
  {
    std::lock_guard lock(commands_mutex_);
    commands_.push_back(std::move(command));
  }
  wake();
}

void sdl_backend::wake() {
  // Before the window exists the loop has not started; it looks at everything when it does.
  if (!exists_.load() || wake_event_ == static_cast<std::uint32_t>(-1)) return;
  if (wake_posted_.exchange(true)) return;
  SDL_Event event{};
  event.type = wake_event_;
  if (SDL_PushEvent(&event) != 1) wake_posted_.store(false);
}

void sdl_backend::set_caption(const std::string& latin1_caption) {
  post([this, title = sdl::latin1_to_utf8(latin1_caption)] {
    SDL_SetWindowTitle(window_, title.c_str());
  });
}

void sdl_backend::set_icons(const icon_image& big_icon, const icon_image& small_icon) {
  // SDL's own icon call keeps one image only; the property holds both.
  post([this, items = sdl::net_wm_icon_items({&big_icon, &small_icon})] {
    sdl::set_net_wm_icon(static_cast<Display*>(x_display_), x_window_, items);
  });
}

void sdl_backend::frame_published() {
  frame_waiting_.store(true);
  wake();
}

box_answer sdl_backend::show_box(box_buttons buttons, const std::string& caption,
                                 const std::string& text) {
  SDL_Window* owner = exists_.load() ? window_ : nullptr;
  return sdl::show_message_box(owner, owner != nullptr ? x_window_ : 0, buttons, caption, text);
}

void sdl_backend::run_commands() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(commands_mutex_);
    batch.swap(commands_);
  }
  for (auto& command : batch) command();
}

void sdl_backend::handle(const SDL_Event& event) {
  if (event.type == wake_event_) {
    wake_posted_.store(false);
    return;
  }
  switch (event.type) {
    case SDL_KEYDOWN:
      if (auto press = sdl::translate_key_down(event.key.keysym, event.key.repeat != 0)) {
        input::on_key_press(*press);
      }
      break;
    case SDL_QUIT:
      input::on_close_request();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          input::on_close_request();
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          draw_again();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // With the X connection at hand its Expose events say more (see below).
          if (x_display_ == nullptr) draw_again();
          break;
        default:
          break;
      }
      break;
    case SDL_SYSWMEVENT: {
      const SDL_SysWMmsg* message = event.syswm.msg;
      if (message != nullptr && message->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = message->msg.x11.event;
        if (x.type == ConfigureNotify && x.xconfigure.window == x_window_) {
          note_configured_size(x.xconfigure.width, x.xconfigure.height);
        } else if (x.type == Expose && x.xexpose.window == x_window_ &&
                   x.xexpose.serial >= swap_serial_) {
          // Damage the server did before it took the last swap is painted over already: a
          // window grown for a frame reports its new area only after that frame is shown.
          draw_again();
        }
      }
      break;
    }
    default:
      break;
  }
}

void sdl_backend::note_configured_size(int width, int height) {
  if (width == configured_width_ && height == configured_height_) return;
  configured_width_ = width;
  configured_height_ = height;
  draw_again();
}

void sdl_backend::resize_client_area(int width, int height) {
  width = std::clamp(width, 1, largest_client_side);
  height = std::clamp(height, 1, largest_client_side);
  requested_width_ = width;
  requested_height_ = height;
  SDL_SetWindowSize(window_, width, height);

  // Keep the grown window on its screen where it fits, moving it no further than needed.
  SDL_Rect bounds;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayUsableBounds(display, &bounds) == 0) {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    const int new_x = std::max(bounds.x, std::min(x, bounds.x + bounds.w - width));
    const int new_y = std::max(bounds.y, std::min(y, bounds.y + bounds.h - height));
    if (new_x != x || new_y != y) SDL_SetWindowPosition(window_, new_x, new_y);
  }

  auto* display_connection = static_cast<Display*>(x_display_);
  if (display_connection == nullptr) {
    note_configured_size(width, height);
    return;
  }
  // Without a window manager the server has resized the window once it has seen the request;
  // with one, ConfigureNotify reports the size when it is done.
  XSync(display_connection, False);
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned int w = 0;
  unsigned int h = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  if (XGetGeometry(display_connection, x_window_, &root, &x, &y, &w, &h, &border, &depth) != 0) {
    note_configured_size(static_cast<int>(w), static_cast<int>(h));
  }
}

void sdl_backend::accept_frame(display::frame frame) {
  const int width = frame.width;
  const int height = frame.height;
  if (!presenter_.take(std::move(frame))) return;
  if (width != requested_width_ || height != requested_height_) {
    resize_client_area(width, height);
  }
  needs_draw_ = true;
}

void sdl_backend::draw_again() {
  if (presenter_.has_frame()) {
    needs_draw_ = true;
    return;
  }
  // The last frame's pixels were let go once shown. A frame already on its way might do as
  // well, but it may also have been taken before its announcement arrived: ask regardless, the
  // display thread folds a request into a change it has not built yet.
  if (shown_any_) display::request_redraw();
}

void sdl_backend::present() {
  needs_draw_ = false;
  if (!presenter_.has_frame()) return;
  // The driver reads the window's size again at the first drawing after a swap, so a window
  // resized since the last swap is drawn at its new size at once (measured with Mesa: a pass
  // at the old size only showed the frame misplaced for a moment).
  presenter_.draw(configured_width_, configured_height_);
  if (x_display_ != nullptr) swap_serial_ = NextRequest(static_cast<Display*>(x_display_));
  SDL_GL_SwapWindow(window_);
  pacer_.presented(steady::now());
  // Shown now: a frame of a picture shares the picture's own pixels, and while anyone holds
  // them the screen's next change would have to copy the whole picture first.
  presenter_.drop_frame();
  shown_any_ = true;
}

int sdl_backend::next_wait_ms() const {
  if (!frame_waiting_.load() && !needs_draw_) return idle_wait_ms;
  const auto wait = pacer_.wait_before_present(steady::now());
  if (wait <= std::chrono::nanoseconds::zero()) return 0;
  // Round up, so the loop wakes when presenting is allowed and not a moment before.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
}

void sdl_backend::run() {
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, next_wait_ms()) != 0) {
      handle(event);
      while (SDL_PollEvent(&event) != 0) handle(event);
    }
    run_commands();
    if ((!frame_waiting_.load() && !needs_draw_) ||
        pacer_.wait_before_present(steady::now()) > std::chrono::nanoseconds::zero()) {
      continue;
    }
    if (frame_waiting_.exchange(false)) {
      if (auto frame = display::frames().take_if_new()) accept_frame(std::move(*frame));
    }
    if (needs_draw_) present();
  }
}

}  // namespace window
