// Pictures the tests, benchmarks and fuzz seeds make themselves: known pixels encoded as JPEG
// (TurboJPEG), PNG (libspng), BMP and TGA (by hand). Needs TurboJPEG and libspng. Any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace sample_pictures {

using bytes = std::vector<std::uint8_t>;

// Pixels as R,G,B,A bytes, rows top to bottom.
struct rgba_picture {
  int width = 0;
  int height = 0;
  bytes rgba;

  const std::uint8_t* at(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
  // The pixel as the image holds it: 0xAARRGGBB.
  std::uint32_t bgra_word(int x, int y) const;
};

// Sharp, varied colours with varied alpha: for lossless formats.
rgba_picture busy_pattern(int width, int height, bool with_alpha);
// Smooth gradients, opaque: for JPEG, whose error stays small on them.
rgba_picture smooth_pattern(int width, int height);

// Gradients with fine noise, opaque: compresses like a photograph (for benchmarks).
rgba_picture photo_like_pattern(int width, int height);

enum class jpeg_kind { colour, progressive, grayscale, cmyk };
// `subsampling` is a TJSAMP_* value; for cmyk the picture's R,G,B,A bytes are taken as C,M,Y,K.
bytes encode_jpeg(const rgba_picture& picture, jpeg_kind kind, int quality, int subsampling);

struct png_options {
  int colour_type = 6;  // 0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6 RGBA
  int bit_depth = 8;
  bool interlaced = false;
};
// Raw samples in PNG's own layout for the options (host-endian for 16-bit), packed rows.
bytes encode_png_raw(int width, int height, const png_options& options, const bytes& samples,
                     const bytes& palette_rgb = {}, const bytes& palette_alpha = {});
// An RGBA picture as an 8-bit RGBA or RGB PNG (alpha dropped for RGB).
bytes encode_png(const rgba_picture& picture, int colour_type, bool interlaced = false);

bytes encode_bmp(const rgba_picture& picture, int bits, bool top_down);
// Uncompressed true-colour TGA (type 2), 24 or 32 bits, top-left origin.
bytes encode_tga(const rgba_picture& picture, int bits);

// Header surgery for malformed files: a PNG's IHDR size (its CRC made right again), a JPEG's
// frame size (first SOF marker), and the 32-bit CRC that PNG chunks carry.
void set_png_size(bytes& png, std::uint32_t width, std::uint32_t height);
void set_jpeg_size(bytes& jpeg, std::uint16_t width, std::uint16_t height);
std::uint32_t png_crc(const std::uint8_t* data, std::size_t size);

// Binary PPM (P6, 8-bit) with a comment line in its header.
bytes encode_ppm(const rgba_picture& picture);

void put_u16_le(bytes& b, std::size_t at, std::uint32_t v);
void put_u32_le(bytes& b, std::size_t at, std::uint32_t v);

}  // namespace sample_pictures
