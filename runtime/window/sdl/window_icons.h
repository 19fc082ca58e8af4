// The window's icons as X11's _NET_WM_ICON property holds them: several images in one
// property, each as width, height, then ARGB pixels, one `long` per item. Needs Xlib.
// net_wm_icon_items: any thread; set_net_wm_icon: the thread that owns `display`.
#pragma once

// Xlib stays out of this header: its macros clash with ordinary names.
struct _XDisplay;

#include <vector>

#include "runtime/window/backend.h"

namespace window::sdl {

// Items for the property, the images in the order given; images whose size and pixel count
// do not agree are left out.
std::vector<unsigned long> net_wm_icon_items(const std::vector<const icon_image*>& images);

// Replaces the property on `xwindow`; nothing when there are no items.
void set_net_wm_icon(_XDisplay* display, unsigned long xwindow, const std::vector<unsigned long>& items);

}  // namespace window::sdl
