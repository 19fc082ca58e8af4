// Which images the window gets as its big and small icons, and nearest-neighbour scaling of an
// image to an icon size. Needs icons.h and the window backend's icon type. Pure: any thread.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/screen/icons.h"
#include "runtime/window/backend.h"

namespace screen {

// The system's icon sizes.
inline constexpr int big_icon_size = 32;
inline constexpr int small_icon_size = 16;

struct window_icons {
  window::icon_image big;
  window::icon_image small;
};

// The icons when the program gives none: from `group` its 32×32 image as the big icon and its
// 16×16 (or, lacking one, the 32×32) as the small icon; only when the group has no 32×32 image,
// the built-in images (first the big one, then the small one) scaled to the system's sizes.
window_icons default_window_icons(std::span<const icon_bitmap> group,
                                  std::span<const icon_bitmap> builtins);

// A size×size copy of a width×height ARGB image, nearest pixel; empty for an empty source.
window::icon_image scaled_icon(const std::uint32_t* argb, std::int32_t width, std::int32_t height,
                               int size);

// Tests: forget the icons set_window_icon took from the program's group.
void reset_icons_for_tests();

}  // namespace screen
