// Pictures of every kind the loader takes, made by the test from known pixels, each decoded to
// the right size and pixels (exact for lossless formats, near for JPEG).
#include "runtime/pictures/decoders.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstring>
#include <functional>
#include <string>

#include "picture_checks.h"
#include "runtime/pictures/content_rules.h"
#include "runtime/pictures/decoder_table.h"
#include "sample_pictures.h"

namespace {

using namespace sample_pictures;
using picture_checks::matches;

// Builds pictures from known pixels, decodes them and compares the result with what the pixels
// should be. Each case makes a sample, which pairs an encoded file with the expected RGBA picture
// and the tolerance passed to the comparison: 0 for lossless files, 6 to 10 for JPEG. The
// parameterised test sends them through decode_picture, where any adapter may answer. The routing
// tests then call single adapters directly, reusing some of the same builders, to fix which one
// refuses what.
struct sample {
  bytes file;
  rgba_picture expected;
  int tolerance = 0;
};

struct good_case {
  const char* name;
  std::function<sample()> make;
};

// The usual JPEG luma weights; adding 0.5 turns the truncating cast into rounding. Pure red gives
// 76.245 + 0.5, so 76.
std::uint8_t luma(const std::uint8_t* p) {
  return static_cast<std::uint8_t>(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2] + 0.5);
}

// Calls f once per pixel with a pointer to its four bytes in R, G, B, A order, zero until f writes
// them, so f has to set alpha as well.
rgba_picture filled(int width, int height, const std::function<void(int, int, std::uint8_t*)>& f) {
  rgba_picture picture{width, height, bytes(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      f(x, y, picture.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4);
    }
  }
  return picture;
}

sample jpeg_grayscale() {
  const rgba_picture colour = smooth_pattern(48, 32);
  rgba_picture gray = filled(48, 32, [&](int x, int y, std::uint8_t* p) {
    p[0] = p[1] = p[2] = luma(colour.at(x, y));
    p[3] = 255;
  });
  return {encode_jpeg(colour, jpeg_kind::grayscale, 95, TJSAMP_GRAY), gray, 6};
}

sample jpeg_cmyk() {
  // Ink values in the Adobe convention (255 = no ink), which stb_image reads: R = C·K/255.
  const rgba_picture inks = filled(32, 24, [](int x, int y, std::uint8_t* p) {
    // Over 32 × 24 pixels these stay at or below 252 and 234, so neither ramp wraps to produce a
    // sharp edge that JPEG would blur.
    p[0] = static_cast<std::uint8_t>(128 + x * 4);
    p[1] = static_cast<std::uint8_t>(96 + y * 6);
    p[2] = 200;
    p[3] = 230;
  });
  const rgba_picture rgb = filled(32, 24, [&](int x, int y, std::uint8_t* p) {
    const std::uint8_t* ink = inks.at(x, y);
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(ink[c] * ink[3] / 255);
    p[3] = 255;
  });
  return {encode_jpeg(inks, jpeg_kind::cmyk, 95, TJSAMP_444), rgb, 8};
}

sample png_palette_with_transparency() {
  bytes palette, alpha;
  for (int i = 0; i < 16; ++i) {
    palette.insert(palette.end(),
                   {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 9),
                    static_cast<std::uint8_t>(i * 37)});
    // A PNG transparency table may be shorter than the palette; entries past its end count as
    // opaque, which is why 255 is expected for indices 12 to 15 below.
    if (i < 12) alpha.push_back(static_cast<std::uint8_t>(i * 20));  // entries 12..15 opaque
  }
  const int width = 13, height = 9, stride = (width + 1) / 2;
  bytes indices(static_cast<std::size_t>(stride) * height, 0);
  rgba_picture expected{width, height, bytes(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int index = (x * 7 + y * 3) % 16;
      // Two 4-bit indices share a byte, the left pixel in the high half. At x = 3, y = 2 the index
      // is 27 % 16 = 11 and goes to the low half of byte 2 × 7 + 1 = 15. Width 13 leaves the last
      // half-byte of each row unused.
      indices[y * stride + x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
      std::uint8_t* p = expected.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      std::memcpy(p, &palette[index * 3], 3);
      p[3] = index < 12 ? alpha[index] : 255;
    }
  }
  return {encode_png_raw(width, height, {3, 4, false}, indices, palette, alpha), expected, 0};
}

sample png_16_bit() {
  const rgba_picture expected = busy_pattern(11, 7, true);
  bytes samples(expected.rgba.size() * 2);
  for (std::size_t i = 0; i < expected.rgba.size(); ++i) {
    // Multiplying by 257 repeats the byte, 0x12 to 0x1212, so both halves are equal and the copy
    // below gives the same bytes on either byte order.
    const std::uint16_t v = static_cast<std::uint16_t>(expected.rgba[i] * 257);  // v·257 → v
    std::memcpy(&samples[i * 2], &v, 2);
  }
  return {encode_png_raw(11, 7, {6, 16, false}, samples), expected, 0};
}

sample png_gray(int bit_depth) {
  const int width = 21, height = 5, levels = (1 << bit_depth) - 1;
  const int stride = (width * bit_depth + 7) / 8;
  bytes samples(static_cast<std::size_t>(stride) * height, 0);
  rgba_picture expected{width, height, bytes(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int v = (x * 5 + y * 11) % (levels + 1);
      const int bit = x * bit_depth;
      // Samples fill a byte from its high bit down. At depth 1, x = 9 lies in byte 1 and is
      // shifted by 8 - 1 - 1 = 6; at depth 8 the shift is 0. The depth must divide 8, or a sample
      // would cross into the next byte.
      samples[y * stride + bit / 8] |= static_cast<std::uint8_t>(v << (8 - bit_depth - bit % 8));
      std::uint8_t* p = expected.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(v * 255 / levels);
      p[3] = 255;
    }
  }
  return {encode_png_raw(width, height, {0, bit_depth, false}, samples), expected, 0};
}

sample png_gray_alpha() {
  const rgba_picture source = busy_pattern(9, 6, true);
  bytes samples;
  rgba_picture expected = source;
  for (std::size_t i = 0; i < source.rgba.size(); i += 4) {
    samples.push_back(source.rgba[i]);
    samples.push_back(source.rgba[i + 3]);
    expected.rgba[i + 1] = expected.rgba[i + 2] = source.rgba[i];
  }
  return {encode_png_raw(9, 6, {4, 8, false}, samples), expected, 0};
}

sample png_rgb_colour_key() {
  const std::uint8_t key[3] = {10, 20, 30};
  rgba_picture expected = filled(8, 8, [&](int x, int y, std::uint8_t* p) {
    const bool keyed = (x + y) % 3 == 0;
    p[0] = keyed ? key[0] : static_cast<std::uint8_t>(x * 30);
    p[1] = keyed ? key[1] : static_cast<std::uint8_t>(y * 30);
    // Unkeyed pixels have blue 99, never the key's 30, so none of them can match the key by
    // accident and turn transparent.
    p[2] = keyed ? key[2] : 99;
    p[3] = keyed ? 0 : 255;
  });
  bytes samples;
  for (std::size_t i = 0; i < expected.rgba.size(); i += 4) {
    samples.insert(samples.end(), expected.rgba.begin() + i, expected.rgba.begin() + i + 3);
  }
  return {encode_png_raw(8, 8, {2, 8, false}, samples, {}, bytes(key, key + 3)), expected, 0};
}

rgba_picture opaque(rgba_picture picture) {
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  return picture;
}

sample bmp_8_bit_palette() {
  const int width = 7, height = 5, stride = 8;
  bytes file(14 + 40 + 256 * 4 + stride * height, 0);
  file[0] = 'B';
  file[1] = 'M';
  put_u32_le(file, 2, static_cast<std::uint32_t>(file.size()));
  put_u32_le(file, 10, 14 + 40 + 256 * 4);
  put_u32_le(file, 14, 40);
  put_u32_le(file, 18, width);
  put_u32_le(file, 22, height);
  put_u16_le(file, 26, 1);
  put_u16_le(file, 28, 8);
  for (int i = 0; i < 256; ++i) {  // B, G, R, reserved
    file[54 + i * 4] = static_cast<std::uint8_t>(i);
    file[54 + i * 4 + 1] = static_cast<std::uint8_t>(255 - i);
    // Past 85 this wraps modulo 256, as the expected red below does: index 100 gives 300, stored
    // as 44.
    file[54 + i * 4 + 2] = static_cast<std::uint8_t>(i * 3);
  }
  rgba_picture expected{width, height, bytes(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The largest index is 6 × 31 + 4 × 17 = 254, so it fits a byte without wrapping.
      const int index = x * 31 + y * 17;
      // A positive height stores the bottom row first, so picture row 0 is written at 1078 + 4 × 8
      // = 1110.
      file[54 + 256 * 4 + (height - 1 - y) * stride + x] = static_cast<std::uint8_t>(index);
      std::uint8_t* p = expected.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      p[0] = static_cast<std::uint8_t>(index * 3);
      p[1] = static_cast<std::uint8_t>(255 - index);
      p[2] = static_cast<std::uint8_t>(index);
      p[3] = 255;
    }
  }
  return {file, expected, 0};
}

const good_case good_cases[] = {
    {"jpeg_colour_444",
     [] {
       auto p = smooth_pattern(64, 48);
       return sample{encode_jpeg(p, jpeg_kind::colour, 95, TJSAMP_444), p, 6};
     }},
    {"jpeg_colour_420_odd_size",
     [] {
       auto p = smooth_pattern(37, 29);
       // Halved chroma loses more detail, hence the tolerance of 10 against 6; the odd size leaves
       // chroma samples at the right and bottom edges that cover only part of a block.
       return sample{encode_jpeg(p, jpeg_kind::colour, 95, TJSAMP_420), p, 10};
     }},
    {"jpeg_progressive",
     [] {
       auto p = smooth_pattern(40, 24);
       return sample{encode_jpeg(p, jpeg_kind::progressive, 95, TJSAMP_444), p, 6};
     }},
    {"jpeg_grayscale", jpeg_grayscale},
    {"jpeg_cmyk", jpeg_cmyk},
    {"png_rgb8",
     [] {
       auto p = busy_pattern(33, 17, false);
       return sample{encode_png(p, 2), p, 0};
     }},
    {"png_rgba8",
     [] {
       auto p = busy_pattern(33, 17, true);
       return sample{encode_png(p, 6), p, 0};
     }},
    {"png_interlaced",
     [] {
       auto p = busy_pattern(19, 13, true);
       return sample{encode_png(p, 6, true), p, 0};
     }},
    {"png_palette_trns", png_palette_with_transparency},
    {"png_16_bit", png_16_bit},
    {"png_gray_8", [] { return png_gray(8); }},
    {"png_gray_1", [] { return png_gray(1); }},
    {"png_gray_alpha", png_gray_alpha},
    {"png_rgb_colour_key", png_rgb_colour_key},
    // libspng refuses a damaged checksum; stb_image, asked next, does not check it.
    {"png_header_crc_wrong_via_stb",
     [] {
       auto p = busy_pattern(8, 8, true);
       bytes file = encode_png(p, 6);
       // Offset 29 is 8 + 4 + 4 + 13, the first byte of the header chunk's checksum; XOR with a
       // non-zero value always changes it.
       file[29] ^= 0x55;
       return sample{file, p, 0};
     }},
    {"bmp_24_bottom_up",
     [] {
       auto p = busy_pattern(33, 17, false);
       return sample{encode_bmp(p, 24, false), p, 0};
     }},
    {"bmp_24_top_down",
     [] {
       auto p = busy_pattern(10, 3, false);
       return sample{encode_bmp(p, 24, true), p, 0};
     }},
    {"bmp_32_alpha",
     [] {
       auto p = busy_pattern(10, 7, true);
       return sample{encode_bmp(p, 32, false), p, 0};
     }},
    {"bmp_32_top_down",
     [] {
       auto p = busy_pattern(5, 4, true);
       return sample{encode_bmp(p, 32, true), p, 0};
     }},
    {"bmp_32_reserved_zero_is_opaque",
     [] {
       auto p = busy_pattern(6, 6, true);
       // Zero in the fourth byte of every pixel is expected to read as an unused byte, not as a
       // fully transparent picture.
       for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 0;
       return sample{encode_bmp(p, 32, false), opaque(p), 0};
     }},
    {"bmp_size_field_lies",
     [] {
       auto p = busy_pattern(9, 4, false);
       bytes file = encode_bmp(p, 24, false);
       // One too many, so the BMP content rule fails and the file has to be read by another
       // adapter, stb_image, which does not compare this field.
       put_u32_le(file, 2, static_cast<std::uint32_t>(file.size() + 1));
       return sample{file, p, 0};
     }},
    {"bmp_8_bit_palette", bmp_8_bit_palette},
    {"ppm_8_bit",
     [] {
       auto p = busy_pattern(7, 6, false);
       return sample{encode_ppm(p), p, 0};
     }},
    {"tga_24",
     [] {
       auto p = busy_pattern(12, 5, false);
       return sample{encode_tga(p, 24), p, 0};
     }},
    {"tga_32",
     [] {
       auto p = busy_pattern(12, 5, true);
       return sample{encode_tga(p, 32), p, 0};
     }},
};

void PrintTo(const good_case& c, std::ostream* os) { *os << c.name; }

class good_picture : public testing::TestWithParam<good_case> {};

TEST_P(good_picture, decodes_to_its_size_and_pixels) {
  const sample s = GetParam().make();
  const pictures::decode_result result = pictures::decode_picture(s.file);
  ASSERT_TRUE(result) << result.refusal;
  EXPECT_TRUE(matches(result.picture.get(), s.expected, s.tolerance));
}

INSTANTIATE_TEST_SUITE_P(all_kinds, good_picture, testing::ValuesIn(good_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Which adapter a file meets first, and what it does with it.
TEST(decoder_routing, table_lists_the_adapters_in_rule_order) {
  std::string order;
  for (const auto& adapter : pictures::decoder_table()) order += std::string(adapter.subject) + " ";
  EXPECT_EQ(order, "png bmp jpeg stb ");
}

// Calls the adapter directly: decode_picture also reads gray and CMYK files, through stb, so it
// would hide whether this adapter refused.
TEST(decoder_routing, jpeg_adapter_takes_colour_and_refuses_gray_and_cmyk) {
  const pictures::decode_limits limits;
  EXPECT_TRUE(pictures::decode_jpeg(
      encode_jpeg(smooth_pattern(16, 16), jpeg_kind::colour, 90, TJSAMP_420), limits));
  EXPECT_TRUE(pictures::decode_jpeg(
      encode_jpeg(smooth_pattern(16, 16), jpeg_kind::progressive, 90, TJSAMP_420), limits));
  for (const bytes& file : {jpeg_grayscale().file, jpeg_cmyk().file}) {
    ASSERT_TRUE(pictures::looks_like_jpeg(file));
    const auto refused = pictures::decode_jpeg(file, limits);
    EXPECT_FALSE(refused);
    // rfind with position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(refused.refusal.rfind("jpeg: ", 0), 0u) << refused.refusal;
  }
}

TEST(decoder_routing, bmp_reader_refuses_what_it_does_not_read) {
  const bytes palette_file = bmp_8_bit_palette().file;
  ASSERT_TRUE(pictures::looks_like_bmp(palette_file));
  // The good_cases table decodes this same file through decode_picture, so the refusal here only
  // hands it on to a later adapter.
  EXPECT_FALSE(pictures::decode_bmp(palette_file, {}));

  bytes compressed = encode_bmp(busy_pattern(4, 4, false), 24, false);
  // Offset 30 is the compression field; the pixel bytes stay uncompressed, so the refusal must
  // come from the header alone.
  put_u32_le(compressed, 30, 1);  // RLE8
  const auto refused = pictures::decode_bmp(compressed, {});
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.refusal.rfind("bmp: ", 0), 0u) << refused.refusal;
}

TEST(decoder_routing, a_refusal_names_each_adapter_asked) {
  const bytes signature_only = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  const auto result = pictures::decode_picture(signature_only);
  ASSERT_FALSE(result);
  // The eight bytes satisfy the PNG rule, so the PNG adapter is tried first and stb after it; both
  // reasons have to survive in the text.
  EXPECT_NE(result.refusal.find("png: "), std::string::npos) << result.refusal;
  EXPECT_NE(result.refusal.find("stb: "), std::string::npos) << result.refusal;
}

}  // namespace
