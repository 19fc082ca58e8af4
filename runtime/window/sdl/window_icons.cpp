/*
 * Flattens icon images into one list of items and stores that list on an X11 window. The two steps
 * are separate: the list is built without a display, and only the second step talks to the X
 * server. An image that is null, has no area or has the wrong number of pixels is skipped, so the
 * list may end up empty.
 */
#include "runtime/window/sdl/window_icons.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>

namespace window::sdl {

std::vector<unsigned long> net_wm_icon_items(const std::vector<const icon_image*>& images) {
  std::vector<unsigned long> items;
  for (const icon_image* image : images) {
    if (image == nullptr || image->width <= 0 || image->height <= 0) continue;
    // Multiplied in 64 bits, so large sides do not wrap round to a count that happens to match.
    const auto count = static_cast<std::uint64_t>(image->width) * image->height;
    if (count != image->argb.size()) continue;
    items.reserve(items.size() + 2 + count);
    items.push_back(static_cast<unsigned long>(image->width));
    items.push_back(static_cast<unsigned long>(image->height));
    for (std::uint32_t pixel : image->argb) items.push_back(pixel);
  }
  return items;
}

void set_net_wm_icon(Display* display, unsigned long xwindow, const std::vector<unsigned long>& items) {
  // An empty list leaves an icon already on the window in place rather than clearing it.
  if (display == nullptr || xwindow == 0 || items.empty()) return;
  const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  // Format 32 means `long` items to Xlib, whatever the width of long.
  XChangeProperty(display, xwindow, property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(items.data()),
                  static_cast<int>(items.size()));
  // The change is only queued until now; flushing sends it without waiting for the server's
  // answer.
  XFlush(display);
}

}  // namespace window::sdl
