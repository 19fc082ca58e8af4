/*
 * Turns the bytes of an uncompressed 24- or 32-bit BMP into 32-bit pixels with blue in the lowest
 * byte, top row first. decode_bmp works in a fixed order: header length, header fields, size
 * limits, presence of the pixel data, and only then allocation and row conversion. The byte
 * readers and row helpers do no bounds checks of their own, so they depend on those checks having
 * passed.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "runtime/pictures/decoders.h"

namespace pictures {
namespace {

constexpr std::size_t file_header_size = 14;
constexpr std::uint32_t info_header_min = 40;  // BITMAPINFOHEADER; older core headers are refused
constexpr std::uint32_t bi_rgb = 0;

std::uint16_t u16_at(byte_span b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more never shifts
// into the sign bit of an int.
std::uint32_t u32_at(byte_span b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}

// File bytes 10 20 30 (hex) are blue, green, red and become 0xFF302010; stepping over row padding
// is left to the caller's stride.
void convert_row_24(const std::uint8_t* in, std::uint32_t* out, std::int32_t width) {
  for (std::int32_t x = 0; x < width; ++x, in += 3) {
    out[x] = 0xFF000000u | std::uint32_t{in[2]} << 16 | std::uint32_t{in[1]} << 8 | in[0];
  }
}

// B,G,R,X bytes are already the image's order; returns the OR of the fourth bytes.
std::uint32_t copy_row_32(const std::uint8_t* in, std::uint32_t* out, std::int32_t width) {
  std::memcpy(out, in, static_cast<std::size_t>(width) * 4);
  std::uint32_t alpha = 0;
  for (std::int32_t x = 0; x < width; ++x) alpha |= out[x];
  return alpha & 0xFF000000u;
}

}  // namespace

decode_result decode_bmp(byte_span bytes, const decode_limits& limits) {
  // These 54 bytes cover every header field read below; the last one ends at offset 33.
  if (bytes.size() < file_header_size + info_header_min) return refuse("bmp: header truncated");
  const std::uint32_t pixel_offset = u32_at(bytes, 10);
  const std::uint32_t info_size = u32_at(bytes, 14);
  // The subtraction cannot wrap, since the size is at least 54 by now.
  if (info_size < info_header_min || info_size > bytes.size() - file_header_size) {
    return refuse("bmp: unsupported header");
  }
  const auto width = static_cast<std::int32_t>(u32_at(bytes, 18));
  const auto signed_height = static_cast<std::int32_t>(u32_at(bytes, 22));
  const std::uint16_t planes = u16_at(bytes, 26);
  const std::uint16_t bits = u16_at(bytes, 28);
  const std::uint32_t compression = u32_at(bytes, 30);

  if (planes != 1) return refuse("bmp: bad plane count");
  if (compression != bi_rgb || (bits != 24 && bits != 32)) {
    return refuse("bmp: only uncompressed 24- and 32-bit pictures");
  }
  // INT32_MIN has no positive counterpart in 32 bits, so it must be refused before the negation
  // below.
  if (width <= 0 || signed_height == 0 || signed_height == INT32_MIN) {
    return refuse("bmp: bad dimensions");
  }
  const bool top_down = signed_height < 0;
  const std::int32_t height = top_down ? -signed_height : signed_height;
  if (std::string reason = size_refusal("bmp", width, height, limits); !reason.empty()) {
    return refuse(std::move(reason));
  }

  // Rows are padded to 4 bytes; the last row's padding may be missing from the file.
  const std::uint64_t bytes_per_pixel = bits / 8;
  // Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits give (120 + 31) / 32 * 4 =
  // 16 bytes, 15 of pixels and 1 of padding. With two rows, needed is then 16 + 15 = 31.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  const std::uint64_t needed = stride * static_cast<std::uint64_t>(height - 1) +
                               bytes_per_pixel * static_cast<std::uint64_t>(width);
  // The offset is compared with the size first, so the subtraction after it cannot wrap.
  if (pixel_offset < file_header_size + info_size || pixel_offset > bytes.size() ||
      needed > bytes.size() - pixel_offset) {
    return refuse("bmp: pixel data truncated");
  }

  decode_result result = allocate_picture("bmp", width, height, limits);
  if (!result) return result;
  screen::pixel_buffer& picture = *result.picture;
  const std::uint8_t* pixels = bytes.data() + pixel_offset;
  std::uint32_t alpha_seen = 0;
  for (std::int32_t y = 0; y < height; ++y) {
    // In a bottom-up file of height 3, output row 0 comes from file row 2.
    const std::int32_t file_row = top_down ? y : height - 1 - y;
    const std::uint8_t* in = pixels + stride * static_cast<std::uint64_t>(file_row);
    if (bits == 24) {
      convert_row_24(in, picture.row(y), width);
    } else {
      // Gathered over all rows: a single non-zero fourth byte anywhere keeps the alpha of the
      // whole picture as stored.
      alpha_seen |= copy_row_32(in, picture.row(y), width);
    }
  }
  // The fourth byte of BI_RGB is reserved: most writers leave it 0, which means opaque here.
  if (bits == 32 && alpha_seen == 0) {
    std::uint32_t* p = picture.data.get();
    for (std::size_t i = 0, n = picture.pixel_count(); i < n; ++i) p[i] |= 0xFF000000u;
  }
  return result;
}

}  // namespace pictures
