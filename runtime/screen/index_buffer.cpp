/*
 * Allocates the one-byte-per-pixel buffer of an indexed page, giving nullptr for a bad size or
 * when memory for the pixels runs out.
 */
#include "runtime/screen/index_buffer.h"

#include <new>

#include "runtime/screen/pixel_buffer.h"

namespace screen {

std::shared_ptr<index_buffer> allocate_indices(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > max_pixels) {
    return nullptr;
  }
  auto buffer = std::make_shared<index_buffer>();
  buffer->width = width;
  buffer->height = height;
  // The bytes start uninitialised, so the caller must fill them before they are shown.
  buffer->data.reset(new (std::nothrow) std::uint8_t[buffer->pixel_count()]);
  if (!buffer->data) return nullptr;
  return buffer;
}

}  // namespace screen
