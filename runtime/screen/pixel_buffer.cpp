#include "runtime/screen/pixel_buffer.h"

#include <new>

namespace screen {

std::shared_ptr<pixel_buffer> allocate_pixels(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > max_pixels) {
    return nullptr;
  }
  auto buffer = std::make_shared<pixel_buffer>();
  buffer->width = width;
  buffer->height = height;
  // Not value-initialised: decoders write every pixel, and a cleared 96 MB block costs a pass.
  buffer->data.reset(new (std::nothrow) std::uint32_t[buffer->pixel_count()]);
  if (!buffer->data) return nullptr;
  return buffer;
}

}  // namespace screen
