// What a decoder adapter gives back: a BGRA picture or a refusal with a short reason, and the
// size limits every decoder checks before it allocates pixel memory. Needs screen/pixel_buffer.
// Pure values and functions: any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "runtime/screen/pixel_buffer.h"

namespace pictures {

using byte_span = std::span<const std::uint8_t>;

struct decode_limits {
  // Largest picture accepted, in pixels; a header above it is refused before any allocation.
  std::uint64_t max_pixels = screen::max_pixels;
  // For decoders that do not check that the data covers the picture (stb_image fills what is
  // missing): above `unchecked_pixels`, a picture may declare at most this many pixels per byte
  // of file. No real file comes near it (deflate, LZW and RLE stay far below); a tiny file
  // declaring a huge picture is refused before gigabytes are touched.
  std::uint64_t unchecked_pixels = 1ull << 24;
  std::uint64_t max_pixels_per_byte = 8192;
};

struct decode_result {
  std::shared_ptr<screen::pixel_buffer> picture;  // set when the bytes were decoded
  std::string refusal;                            // "png: bad chunk length" otherwise

  explicit operator bool() const { return picture != nullptr; }
};

decode_result refuse(std::string reason);

// Empty when a header's width×height may be decoded; else the refusal, naming `subject`.
std::string size_refusal(const char* subject, std::uint64_t width, std::uint64_t height,
                         const decode_limits& limits);

// A picture buffer for a header's dimensions, or a refusal naming `subject` when a side is not
// positive, the product is above the limits, or the memory cannot be had.
decode_result allocate_picture(const char* subject, std::uint64_t width, std::uint64_t height,
                               const decode_limits& limits);

}  // namespace pictures
