#include "runtime/pictures/swizzle.h"

#include <bit>
#include <cstring>

namespace pictures {
namespace {

static_assert(std::endian::native == std::endian::little, "pixel words are read little-endian");

// Read as a little-endian word, R,G,B,A bytes are 0xAABBGGRR; swapping bytes 0 and 2 gives
// 0xAARRGGBB, which is B,G,R,A in memory.
constexpr std::uint32_t swap_red_blue(std::uint32_t v) {
  return (v & 0xFF00FF00u) | ((v & 0x000000FFu) << 16) | ((v >> 16) & 0x000000FFu);
}

// Work in fixed blocks so that the inner loop has a known trip count: the compiler's cheap
// vectoriser (-O2) then turns it into whole-register shifts and masks.
constexpr std::size_t block = 16;

}  // namespace

void copy_rgba_as_bgra(const std::uint8_t* __restrict rgba, std::uint32_t* __restrict bgra,
                       std::size_t count) {
  std::size_t i = 0;
  for (; i + block <= count; i += block) {
    std::uint32_t words[block];
    std::memcpy(words, rgba + i * 4, sizeof words);
    for (std::size_t k = 0; k < block; ++k) words[k] = swap_red_blue(words[k]);
    std::memcpy(bgra + i, words, sizeof words);
  }
  for (; i < count; ++i) {
    std::uint32_t v;
    std::memcpy(&v, rgba + i * 4, 4);
    bgra[i] = swap_red_blue(v);
  }
}

void rgba_to_bgra_in_place(std::uint32_t* pixels, std::size_t count) {
  std::size_t i = 0;
  for (; i + block <= count; i += block) {
    std::uint32_t words[block];
    std::memcpy(words, pixels + i, sizeof words);
    for (std::size_t k = 0; k < block; ++k) words[k] = swap_red_blue(words[k]);
    std::memcpy(pixels + i, words, sizeof words);
  }
  for (; i < count; ++i) pixels[i] = swap_red_blue(pixels[i]);
}

}  // namespace pictures
