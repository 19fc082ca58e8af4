// Blocks of pixels, shared between a page, the frames built from it and the decoders that fill
// them: 32-bit colours for pictures, one-byte palette indexes for graphics-mode pages.
// Needs nothing. A block is written only while no frame shares it (see the page code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace screen {

template <typename Pixel>
struct pixel_block {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::unique_ptr<Pixel[]> data;  // rows top to bottom

  Pixel* row(std::int32_t y) { return data.get() + static_cast<std::size_t>(y) * width; }
  const Pixel* row(std::int32_t y) const {
    return data.get() + static_cast<std::size_t>(y) * width;
  }
  std::size_t pixel_count() const { return static_cast<std::size_t>(width) * height; }
};

// One uint32 per pixel, 0xAARRGGBB, which is the byte order blue, green, red, alpha in memory.
using pixel_buffer = pixel_block<std::uint32_t>;

// Largest picture the runtime will hold, in pixels (keeps width*height*4 well inside size_t and
// refuses absurd headers before anything is allocated).
inline constexpr std::uint64_t max_pixels = 1ull << 30;

// A new block of width×height, not cleared; nullptr when a side is not positive, the size is
// above max_pixels, or memory cannot be had.
template <typename Pixel>
std::shared_ptr<pixel_block<Pixel>> allocate_block(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > max_pixels) {
    return nullptr;
  }
  auto block = std::make_shared<pixel_block<Pixel>>();
  block->width = width;
  block->height = height;
  // Not value-initialised: decoders write every pixel, and a cleared 96 MB block costs a pass.
  block->data.reset(new (std::nothrow) Pixel[block->pixel_count()]);
  if (!block->data) return nullptr;
  return block;
}

inline std::shared_ptr<pixel_buffer> allocate_pixels(std::int32_t width, std::int32_t height) {
  return allocate_block<std::uint32_t>(width, height);
}

}  // namespace screen
