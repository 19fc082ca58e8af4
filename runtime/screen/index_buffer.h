// A block of palette indexes, one byte per pixel, for the pages of the graphics modes: shared
// between a page and the frames built from it, like pixel_buffer. Needs nothing. A buffer is
// written only while no frame shares it (see the page code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace screen {

struct index_buffer {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::unique_ptr<std::uint8_t[]> data;  // colour numbers, rows top to bottom

  std::uint8_t* row(std::int32_t y) { return data.get() + static_cast<std::size_t>(y) * width; }
  const std::uint8_t* row(std::int32_t y) const {
    return data.get() + static_cast<std::size_t>(y) * width;
  }
  std::size_t pixel_count() const { return static_cast<std::size_t>(width) * height; }
};

// A new buffer of width×height, not cleared; nullptr when a side is not positive, the size is
// above max_pixels, or memory cannot be had.
std::shared_ptr<index_buffer> allocate_indices(std::int32_t width, std::int32_t height);

}  // namespace screen
