// The fuzz entry for picture decoding: the pure path from a file's bytes to a picture or a
// refusal (content rules, each decoder, the stb_image fallback). Needs rt_pictures' decoders.
#include <cstddef>
#include <cstdint>

#include "runtime/pictures/decoder_table.h"

namespace {

// Smaller than the runtime's limit so that a fuzz run stays inside its memory budget; the
// checks that guard the real limit are the same code.
pictures::decode_limits fuzz_limits() {
  pictures::decode_limits limits;
  limits.max_pixels = 1u << 22;
  return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const pictures::decode_limits limits = fuzz_limits();
  const pictures::decode_result result = pictures::decode_picture({data, size}, limits);
  if (result) {
    const screen::pixel_buffer& p = *result.picture;
    // A picture always has pixels, within the limit; a refusal always says why.
    if (p.width <= 0 || p.height <= 0 || !p.data || p.pixel_count() > limits.max_pixels) {
      __builtin_trap();
    }
    // Read every pixel so that a decoder which left memory short is caught by the sanitizer.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < p.pixel_count(); ++i) sum += p.data[i];
    asm volatile("" : : "r"(sum));
  } else if (result.refusal.empty()) {
    __builtin_trap();
  }
  return 0;
}
