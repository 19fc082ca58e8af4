// Palette indexes, one byte per pixel, for the pages of the graphics modes: shared between a
// page and the frames built from it, like pixel_buffer. Needs pixel_buffer.h.
#pragma once

#include "runtime/screen/pixel_buffer.h"

namespace screen {

using index_buffer = pixel_block<std::uint8_t>;  // colour numbers

inline std::shared_ptr<index_buffer> allocate_indices(std::int32_t width, std::int32_t height) {
  return allocate_block<std::uint8_t>(width, height);
}

}  // namespace screen
