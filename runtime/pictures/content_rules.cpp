/*
 * Recognises PNG, BMP and JPEG from leading bytes alone; each rule tests the length before it
 * indexes, so short or empty input is simply not claimed.
 */
#include "runtime/pictures/content_rules.h"

#include <algorithm>
#include <array>

namespace pictures {
namespace {

constexpr std::array<std::uint8_t, 8> png_signature{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace

bool looks_like_png(byte_span bytes) {
  return bytes.size() > 7 && std::equal(png_signature.begin(), png_signature.end(), bytes.begin());
}

bool looks_like_bmp(byte_span bytes) {
  if (bytes.size() <= 5 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  // The declared size must match exactly, so a BMP with trailing bytes is not claimed here.
  const std::uint32_t declared = std::uint32_t{bytes[2]} | std::uint32_t{bytes[3]} << 8 |
                                 std::uint32_t{bytes[4]} << 16 | std::uint32_t{bytes[5]} << 24;
  return declared == bytes.size();
}

bool looks_like_jpeg(byte_span bytes) {
  return bytes.size() > 1 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

}  // namespace pictures
