/*
 * Picks the pair of images a window shows as its icons and resizes images to a square icon size.
 * The program's own group is searched for exact sizes and copied pixel for pixel, while the
 * built-in images go through the scaler. No state is kept between calls.
 */
#include "runtime/screen/window_icons.h"

namespace screen {
namespace {

// Both sides must match exactly and the first match wins; entries without pixels are passed over.
// The result points into `images`.
const icon_bitmap* find_size(std::span<const icon_bitmap> images, int size) {
  for (const icon_bitmap& image : images) {
    if (image.width == size && image.height == size && image.argb) return &image;
  }
  return nullptr;
}

window::icon_image copied(const icon_bitmap& image) {
  window::icon_image icon;
  icon.width = image.width;
  icon.height = image.height;
  icon.argb.assign(image.argb, image.argb + static_cast<std::size_t>(image.width) * image.height);
  return icon;
}

window::icon_image scaled(const icon_bitmap* image, int size) {
  if (!image) return {};
  return scaled_icon(image->argb, image->width, image->height, size);
}

}  // namespace

window::icon_image scaled_icon(const std::uint32_t* argb, std::int32_t width, std::int32_t height,
                               int size) {
  window::icon_image icon;
  if (!argb || width <= 0 || height <= 0 || size <= 0) return icon;
  icon.width = size;
  icon.height = size;
  icon.argb.resize(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    // The source pixel whose span holds the target pixel's centre.
    const auto source_y = static_cast<std::int64_t>(2 * y + 1) * height / (2 * size);
    const std::uint32_t* row = argb + source_y * width;
    for (int x = 0; x < size; ++x) {
      // From width 48 to size 16, x = 0 reads column 48 / 32 = 1 and x = 15 reads 31 * 48 / 32 =
      // 46, so the index stays below width.
      const auto source_x = static_cast<std::int64_t>(2 * x + 1) * width / (2 * size);
      icon.argb[static_cast<std::size_t>(y) * size + x] = row[source_x];
    }
  }
  return icon;
}

window_icons default_window_icons(std::span<const icon_bitmap> group,
                                  std::span<const icon_bitmap> builtins) {
  window_icons icons;
  if (const icon_bitmap* big = find_size(group, big_icon_size)) {
    icons.big = copied(*big);
    const icon_bitmap* small = find_size(group, small_icon_size);
    icons.small = copied(small ? *small : *big);
    return icons;
  }
  const icon_bitmap* big = builtins.size() > 0 ? &builtins[0] : nullptr;
  // A lone built-in image serves both sizes; with none, both pointers are null and scaled() gives
  // empty icons.
  const icon_bitmap* small = builtins.size() > 1 ? &builtins[1] : big;
  icons.big = scaled(big, big_icon_size);
  icons.small = scaled(small, small_icon_size);
  return icons;
}

}  // namespace screen
