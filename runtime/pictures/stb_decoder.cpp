/*
 * Turns an in-memory picture file into a BGRA picture by way of stb_image. The cheap refusals come
 * first: length, JPEG and PNM checks, then the header's size against the limits and the file's
 * length. Only then are the pixels decoded, and copied with red and blue swapped into a picture of
 * our own.
 */
#include <stb_image.h>

#include <climits>
#include <memory>
#include <utility>

#include "runtime/pictures/decoders.h"
#include "runtime/pictures/jpeg_table_check.h"
#include "runtime/pictures/pnm_check.h"
#include "runtime/pictures/swizzle.h"

namespace pictures {
namespace {

struct stb_closer {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// Call this straight after the stb_image call that failed, since a later failure replaces the
// stored reason.
decode_result refuse_with_reason() {
  const char* reason = stbi_failure_reason();
  return refuse(std::string("stb: ") + (reason ? reason : "cannot decode"));
}

}  // namespace

decode_result decode_with_stb(byte_span bytes, const decode_limits& limits) {
  if (bytes.empty()) return refuse("stb: no data");
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return refuse("stb: file too large");
  const int length = static_cast<int>(bytes.size());

  // Before stb_image reads anything (its header readers already hold these faults): shapes of
  // input that the system's stb_image is known to mishandle.
  if (stb_reads_as_jpeg(bytes) && !jpeg_huffman_tables_sound(bytes)) {
    return refuse("stb: unsound JPEG Huffman tables");
  }
  if (stb_reads_as_pnm(bytes) && !pnm_is_8_bit_and_complete(bytes)) {
    return refuse("stb: PNM not 8-bit or its pixels cut short");
  }

  // The header's size first, so a small file declaring a huge picture allocates nothing.
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    return refuse_with_reason();
  }
  if (std::string reason =
          size_refusal("stb", width > 0 ? width : 0, height > 0 ? height : 0, limits);
      !reason.empty()) {
    return refuse(std::move(reason));
  }

  // Widened before multiplying, because the product of two ints could overflow.
  const std::uint64_t declared =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // With 1000 pixels allowed per byte, 4,000,000 declared pixels need 4000 bytes, so a 3000-byte
  // file is refused. A limit of 0 turns the test off and must be tested before the division.
  if (declared > limits.unchecked_pixels && limits.max_pixels_per_byte != 0 &&
      declared / limits.max_pixels_per_byte > bytes.size()) {
    return refuse("stb: too little data for the picture's size");
  }

  // The 4 asks for R,G,B,A whatever the file holds, which the copy below relies on.
  std::unique_ptr<stbi_uc, stb_closer> rgba(
      stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4));
  if (!rgba) return refuse_with_reason();

  decode_result result = allocate_picture("stb", width, height, limits);
  if (!result) return result;
  copy_rgba_as_bgra(rgba.get(), result.picture->data.get(), result.picture->pixel_count());
  return result;
}

}  // namespace pictures
