/*
 * Makes the pictures the tests decode: repeatable pixel patterns held as RGBA, and encoders that
 * turn them into file bytes. JPEG goes through TurboJPEG and PNG through libspng, while BMP, PPM
 * and TGA are written byte by byte here. Two further functions change the size stated in a
 * finished PNG or JPEG and leave its pixel data alone, so header and content disagree. A failing
 * encoder or unsuitable input throws std::runtime_error by way of check(), so a test does not go
 * on with a bad sample.
 */
#include "sample_pictures.h"

#include <spng.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace sample_pictures {
namespace {

void check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("sample picture: " + what);
}

}  // namespace

// Packs the pixel with alpha in the top byte and blue in the lowest: R 1, G 2, B 3, A 4 become
// 0x04010203.
std::uint32_t rgba_picture::bgra_word(int x, int y) const {
  const std::uint8_t* p = at(x, y);
  return std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

// Noise from a fixed seed, so each call with the same arguments gives the same pixels.
// Neighbouring pixels are unrelated, which makes swapped, shifted or skipped pixels show up in a
// comparison.
rgba_picture busy_pattern(int width, int height, bool with_alpha) {
  rgba_picture picture{width, height, bytes(static_cast<std::size_t>(width) * height * 4)};
  std::uint32_t seed = 0x9E3779B9u;
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    // One step per pixel; the unsigned product wraps, and the four bytes of the result become the
    // four channels.
    seed = seed * 1664525u + 1013904223u;
    picture.rgba[i] = static_cast<std::uint8_t>(seed >> 24);
    picture.rgba[i + 1] = static_cast<std::uint8_t>(seed >> 16);
    picture.rgba[i + 2] = static_cast<std::uint8_t>(seed >> 8);
    picture.rgba[i + 3] = with_alpha ? static_cast<std::uint8_t>(seed) : 255;
  }
  return picture;
}

rgba_picture smooth_pattern(int width, int height) {
  rgba_picture picture{width, height, bytes(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = picture.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      // Runs from 0 in the first column to exactly 255 in the last; a width of 1 divides by 1
      // instead of 0.
      p[0] = static_cast<std::uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
      // x + y stays below width + height, so the value cannot go negative: the last pixel of 16x16
      // gets 255 - 30 * 255 / 32 = 16.
      p[2] = static_cast<std::uint8_t>(255 - (x + y) * 255 / (width + height));
      p[3] = 255;
    }
  }
  return picture;
}

rgba_picture photo_like_pattern(int width, int height) {
  rgba_picture picture = smooth_pattern(width, height);
  std::uint32_t seed = 12345;
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) {
      seed = seed * 1664525u + 1013904223u;
      // The top four bits give 0 to 15, so the noise added lies between -8 and 7.
      const int v = picture.rgba[i + c] + static_cast<int>(seed >> 28) - 8;
      // Clamped because a plain cast would wrap: 250 + 7 = 257 would turn into 1.
      picture.rgba[i + c] = static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
  }
  return picture;
}

bytes encode_jpeg(const rgba_picture& picture, jpeg_kind kind, int quality, int subsampling) {
  tjhandle handle = tjInitCompress();
  check(handle != nullptr, "tjInitCompress");
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // For CMYK the same four bytes per pixel are taken as C, M, Y and K, so the alpha byte serves as
  // K.
  const int format = kind == jpeg_kind::cmyk ? TJPF_CMYK : TJPF_RGBA;
  // Grayscale overrides the caller's subsampling.
  const int sampling = kind == jpeg_kind::grayscale ? TJSAMP_GRAY : subsampling;
  const int flags = kind == jpeg_kind::progressive ? TJFLAG_PROGRESSIVE : 0;
  const int status = tjCompress2(handle, picture.rgba.data(), picture.width, 0, picture.height,
                                 format, &out, &size, sampling, quality, flags);
  // The message is fetched while the handle still exists; the status is checked only after
  // tjDestroy, so a throw does not leak the handle.
  std::string reason = status == 0 ? "" : tjGetErrorStr2(handle);
  tjDestroy(handle);
  check(status == 0, "tjCompress2: " + reason);
  bytes result(out, out + size);
  // TurboJPEG allocated this buffer, because `out` was null on entry, so it has to be released
  // with tjFree.
  tjFree(out);
  return result;
}

// Encodes samples that are already packed as the colour type and bit depth require.
// `palette_alpha` has three meanings: alpha per palette entry for type 3, the one transparent gray
// value for type 0, and otherwise the transparent colour as three bytes.
bytes encode_png_raw(int width, int height, const png_options& options, const bytes& samples,
                     const bytes& palette_rgb, const bytes& palette_alpha) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  check(ctx != nullptr, "spng_ctx_new");
  // `error` keeps the first failure: the later steps run only while it is 0, and the context is
  // freed on both paths before anything throws.
  int error = spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);
  header.bit_depth = static_cast<std::uint8_t>(options.bit_depth);
  header.color_type = static_cast<std::uint8_t>(options.colour_type);
  header.interlace_method = options.interlaced ? SPNG_INTERLACE_ADAM7 : SPNG_INTERLACE_NONE;
  if (error == 0) error = spng_set_ihdr(ctx, &header);
  if (error == 0 && !palette_rgb.empty()) {
    spng_plte plte{};
    // Three bytes make one entry, and the libspng array has room for 256 of them.
    plte.n_entries = static_cast<std::uint32_t>(palette_rgb.size() / 3);
    for (std::uint32_t i = 0; i < plte.n_entries; ++i) {
      plte.entries[i].red = palette_rgb[i * 3];
      plte.entries[i].green = palette_rgb[i * 3 + 1];
      plte.entries[i].blue = palette_rgb[i * 3 + 2];
    }
    error = spng_set_plte(ctx, &plte);
  }
  if (error == 0 && !palette_alpha.empty()) {
    spng_trns trns{};
    if (options.colour_type == 3) {
      trns.n_type3_entries = static_cast<std::uint32_t>(palette_alpha.size());
      std::memcpy(trns.type3_alpha, palette_alpha.data(), palette_alpha.size());
    } else if (options.colour_type == 0) {
      trns.gray = palette_alpha[0];
    } else {
      trns.red = palette_alpha[0];
      trns.green = palette_alpha[1];
      trns.blue = palette_alpha[2];
    }
    error = spng_set_trns(ctx, &trns);
  }
  if (error == 0) {
    // SPNG_FMT_PNG takes the samples in the layout of the header set above, and finalizing
    // completes the file after the image data.
    error =
        spng_encode_image(ctx, samples.data(), samples.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  }
  std::size_t size = 0;
  // Ownership of the buffer passes to this function, so it outlives spng_ctx_free and is released
  // with free below.
  void* out = error == 0 ? spng_get_png_buffer(ctx, &size, &error) : nullptr;
  std::string reason = error == 0 ? "" : spng_strerror(error);
  spng_ctx_free(ctx);
  check(out != nullptr, "spng encode: " + reason);
  bytes result(static_cast<std::uint8_t*>(out), static_cast<std::uint8_t*>(out) + size);
  std::free(out);
  return result;
}

bytes encode_png(const rgba_picture& picture, int colour_type, bool interlaced) {
  bytes samples;
  if (colour_type == 6) {
    samples = picture.rgba;
  } else {
    // Other colour types need packed samples or a palette and go through encode_png_raw directly.
    check(colour_type == 2, "encode_png takes colour type 2 or 6");
    samples.reserve(picture.rgba.size() / 4 * 3);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
      // Copies red, green and blue and leaves out every fourth byte, the alpha.
      samples.insert(samples.end(), picture.rgba.begin() + i, picture.rgba.begin() + i + 3);
    }
  }
  return encode_png_raw(picture.width, picture.height, {colour_type, 8, interlaced}, samples);
}

// The CRC-32 that PNG chunks carry, computed bit by bit without a table; no input gives 0.
std::uint32_t png_crc(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0 - (crc & 1) is all ones when the lowest bit is set and 0 otherwise, so the constant is
    // applied only in the first case.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

namespace {
// Highest byte first, as PNG stores its numbers; `b` must already reach to at + 4.
void put_u32_be(bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}
}  // namespace

void set_png_size(bytes& png, std::uint32_t width, std::uint32_t height) {
  // Signature (8), IHDR length (4), "IHDR" (4), then width and height; CRC after 13 bytes.
  check(png.size() >= 33 && std::memcmp(&png[12], "IHDR", 4) == 0, "not a PNG with IHDR first");
  put_u32_be(png, 16, width);
  put_u32_be(png, 20, height);
  // Done last, since the CRC covers the new sizes: 17 bytes from offset 12, the four of the type
  // and the 13 of data. With a stale CRC a decoder could refuse the file for that instead of its
  // size.
  put_u32_be(png, 29, png_crc(&png[12], 17));
}

void set_jpeg_size(bytes& jpeg, std::uint16_t width, std::uint16_t height) {
  // Walk the marker segments after SOI up to the first frame header.
  std::size_t at = 2;
  // The bound keeps the size fields, up to at + 8, inside the file.
  while (at + 9 < jpeg.size() && jpeg[at] == 0xFF) {
    const std::uint8_t marker = jpeg[at + 1];
    // Baseline, extended and progressive frame headers. Marker, length and precision take five
    // bytes, so height starts at 5 and width, which comes second, at 7.
    if (marker >= 0xC0 && marker <= 0xC2) {
      jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[at + 6] = static_cast<std::uint8_t>(height);
      jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[at + 8] = static_cast<std::uint8_t>(width);
      return;
    }
    // The length counts its own two bytes but not the marker, hence the 2: a segment of length 16
    // at offset 2 leads on to offset 20.
    at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
  }
  check(false, "no frame header in JPEG");
}

// Stores the low 16 bits, lowest byte first; higher bits are dropped, which put_u32_le relies on
// only after splitting its value.
void put_u16_le(bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put_u32_le(bytes& b, std::size_t at, std::uint32_t v) {
  put_u16_le(b, at, v & 0xFFFF);
  put_u16_le(b, at + 2, v >> 16);
}

bytes encode_bmp(const rgba_picture& picture, int bits, bool top_down) {
  // Rows are padded to a multiple of four bytes: 7 pixels of 24 bits take 21 bytes and get a
  // stride of 24. The padding stays 0 from the construction of `file`.
  const std::size_t stride = (static_cast<std::size_t>(picture.width) * bits + 31) / 32 * 4;
  const std::size_t offset = 14 + 40;
  bytes file(offset + stride * picture.height, 0);
  file[0] = 'B';
  file[1] = 'M';
  put_u32_le(file, 2, static_cast<std::uint32_t>(file.size()));
  put_u32_le(file, 10, offset);
  put_u32_le(file, 14, 40);
  put_u32_le(file, 18, static_cast<std::uint32_t>(picture.width));
  // A negative height, stored in two's complement, marks rows that run from the top down.
  put_u32_le(file, 22, static_cast<std::uint32_t>(top_down ? -picture.height : picture.height));
  put_u16_le(file, 26, 1);
  put_u16_le(file, 28, static_cast<std::uint32_t>(bits));
  put_u32_le(file, 34, static_cast<std::uint32_t>(stride * picture.height));
  for (int y = 0; y < picture.height; ++y) {
    // Bottom-up files start with the last row: with height 5, picture row 0 goes to file row 4.
    const int file_row = top_down ? y : picture.height - 1 - y;
    std::uint8_t* out = file.data() + offset + stride * file_row;
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p = picture.at(x, y);
      *out++ = p[2];
      *out++ = p[1];
      *out++ = p[0];
      if (bits == 32) *out++ = p[3];
    }
  }
  return file;
}

bytes encode_ppm(const rgba_picture& picture) {
  // The comment line makes readers prove that they skip comments in the header. The format has no
  // alpha, so it is dropped below.
  const std::string header = "P6\n# made by the tests\n" + std::to_string(picture.width) + " " +
                             std::to_string(picture.height) + "\n255\n";
  bytes file(header.begin(), header.end());
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    file.insert(file.end(), picture.rgba.begin() + i, picture.rgba.begin() + i + 3);
  }
  return file;
}

bytes encode_tga(const rgba_picture& picture, int bits) {
  bytes file(18, 0);
  file[2] = 2;  // uncompressed true colour
  put_u16_le(file, 12, static_cast<std::uint32_t>(picture.width));
  put_u16_le(file, 14, static_cast<std::uint32_t>(picture.height));
  file[16] = static_cast<std::uint8_t>(bits);
  // 0x20 says that the first row is the top one, matching the loop below; the low bits give the
  // number of alpha bits, so 32-bit files get 0x28.
  file[17] = static_cast<std::uint8_t>(0x20 | (bits == 32 ? 8 : 0));  // top-left origin
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p = picture.at(x, y);
      // TGA stores blue first, and rows follow each other without padding.
      file.push_back(p[2]);
      file.push_back(p[1]);
      file.push_back(p[0]);
      if (bits == 32) file.push_back(p[3]);
    }
  }
  return file;
}

}  // namespace sample_pictures
