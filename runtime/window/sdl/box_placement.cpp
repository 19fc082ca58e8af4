/*
 * Centres one message box over its owner from a separate X connection. The constructor subscribes
 * to window events on the root and starts a thread; that thread waits for a window with the
 * expected title to be mapped, works out the centred position, moves the box once and ends. The
 * destructor wakes the thread through a pipe if the box never came, joins it, and only then closes
 * the connection, so no two threads use the connection at once.
 */
#include "runtime/window/sdl/box_placement.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>

namespace window::sdl {
namespace {

// The raw bytes of WM_NAME, whatever its type (SDL's box stores UTF-8 there).
std::string raw_wm_name(Display* display, Window w) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string name;
  // The length counts 32-bit units, so up to 4096 bytes of the name are read. A missing or
  // unreadable name gives an empty string.
  if (XGetWindowProperty(display, w, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    if (format == 8) name.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
  }
  return name;
}

// The mapped window itself, or under a reparenting window manager the client inside its frame.
Window find_named(Display* display, Window mapped, const std::string& title) {
  if (raw_wm_name(display, mapped) == title) return mapped;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  // Only direct children are searched, one level down. The list belongs to Xlib's allocator and is
  // released with XFree.
  if (XQueryTree(display, mapped, &root, &parent, &children, &count) != 0 && children != nullptr) {
    for (unsigned int i = 0; i < count && found == 0; ++i) {
      if (raw_wm_name(display, children[i]) == title) found = children[i];
    }
    XFree(children);
  }
  return found;
}

bool root_rectangle(Display* display, Window w, rectangle& r) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, w, &attributes)) return false;
  Window child = 0;
  // The attributes give a position relative to the parent, which may be a window manager's frame,
  // so the origin is translated to root coordinates to make owner and box comparable.
  if (!XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &r.x, &r.y, &child)) {
    return false;
  }
  r.width = attributes.width;
  r.height = attributes.height;
  return true;
}

std::atomic<Display*> watcher_display{nullptr};
XErrorHandler previous_handler = nullptr;

int filter_errors(Display* display, XErrorEvent* error) {
  // Returning 0 drops the error; Xlib's default handler would end the process.
  if (display == watcher_display.load()) return 0;
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

void install_box_error_filter() {
  static std::once_flag once;
  // A second installation would save filter_errors as its own previous handler, and passing an
  // error on would then recurse without end.
  std::call_once(once, [] { previous_handler = XSetErrorHandler(filter_errors); });
}

void centred_box_position(const rectangle& owner, int box_width, int box_height, int screen_width,
                          int screen_height, int& x, int& y) {
  x = owner.x + (owner.width - box_width) / 2;
  y = owner.y + (owner.height - box_height) / 2;
  // An owner at x = -200, 300 wide, with a box 200 wide gives -150, which becomes 0. A box wider
  // than the screen keeps its centred position, since std::clamp needs its lower bound not above
  // its upper one.
  if (box_width <= screen_width) x = std::clamp(x, 0, screen_width - box_width);
  if (box_height <= screen_height) y = std::clamp(y, 0, screen_height - box_height);
}

box_placer::box_placer(unsigned long owner, std::string utf8_title)
    : owner_(owner), title_(std::move(utf8_title)) {
  if (owner_ == 0) return;
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return;
  if (pipe2(stop_pipe_, O_CLOEXEC) != 0) {
    XCloseDisplay(display_);
    display_ = nullptr;
    return;
  }
  watcher_display.store(display_);
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  // Waits until the server has handled the subscription, so a box mapped after the constructor
  // returns is reported.
  XSync(display_, False);
  watcher_ = std::thread([this] { watch(); });
}

box_placer::~box_placer() {
  if (watcher_.joinable()) {
    const char byte = 1;
    [[maybe_unused]] auto written = write(stop_pipe_[1], &byte, 1);
    watcher_.join();
  }
  for (int& fd : stop_pipe_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  if (display_ != nullptr) {
    // The filter still covers this connection while it closes. Afterwards the pointer is cleared
    // only if it still names this connection, not one a later placer stored.
    XCloseDisplay(display_);
    Display* mine = display_;
    watcher_display.compare_exchange_strong(mine, nullptr);
  }
}

void box_placer::watch() {
  pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
  bool placed = false;
  while (!placed) {
    // Xlib may already have read events into its own queue, where poll() on the socket cannot see
    // them, so the queue is emptied before sleeping.
    while (!placed && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != MapNotify) continue;
      const Window box = find_named(display_, event.xmap.window, title_);
      if (box == 0) continue;
      rectangle owner_area;
      rectangle box_area;
      if (!root_rectangle(display_, owner_, owner_area) ||
          !root_rectangle(display_, box, box_area)) {
        // One of the windows has gone or cannot be queried; keep waiting for another matching box.
        continue;
      }
      int x = 0;
      int y = 0;
      const Screen* screen = DefaultScreenOfDisplay(display_);
      centred_box_position(owner_area, box_area.width, box_area.height, WidthOfScreen(screen),
                           HeightOfScreen(screen), x, y);
      if (x != box_area.x || y != box_area.y) XMoveWindow(display_, box, x, y);
      // Sends the move now, as the thread makes no further Xlib call that would flush it.
      XFlush(display_);
      placed = true;
    }
    if (placed) break;
    // Sleeps without a timeout until X data or the stop byte arrives; an interrupting signal only
    // leads to another round.
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (fds[1].revents != 0) break;
  }
}

}  // namespace window::sdl
