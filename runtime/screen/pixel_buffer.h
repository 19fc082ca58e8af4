// A block of 32-bit pixels, shared between a page, the frames built from it and the decoders
// that fill it. Needs nothing. A buffer is written only while no frame shares it (see page code).
#pragma once

#include <cstdint>
#include <memory>

namespace screen {

struct pixel_buffer {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // One uint32 per pixel, 0xAARRGGBB, which is the byte order blue, green, red, alpha in memory.
  std::unique_ptr<std::uint32_t[]> data;

  std::uint32_t* row(std::int32_t y) { return data.get() + static_cast<std::size_t>(y) * width; }
  const std::uint32_t* row(std::int32_t y) const {
    return data.get() + static_cast<std::size_t>(y) * width;
  }
  std::size_t pixel_count() const { return static_cast<std::size_t>(width) * height; }
};

// Largest picture the runtime will hold, in pixels (keeps width*height*4 well inside size_t and
// refuses absurd headers before anything is allocated).
inline constexpr std::uint64_t max_pixels = 1ull << 30;

// A new buffer of width×height, not cleared; nullptr when a side is not positive, the size is
// above max_pixels, or memory cannot be had.
std::shared_ptr<pixel_buffer> allocate_pixels(std::int32_t width, std::int32_t height);

}  // namespace screen
