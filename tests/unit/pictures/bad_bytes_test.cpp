// Malformed and hostile content: every file here is refused cleanly (no picture, a reason),
// and a header declaring a huge picture is refused before its pixels are allocated.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <turbojpeg.h>

#include <functional>
#include <string>

#include "runtime/pictures/decoder_table.h"
#include "sample_pictures.h"

namespace {

using namespace sample_pictures;

// Feeds broken files, and files whose headers declare oversized pictures, to decode_picture and
// expects no picture and a non-empty refusal. Each case pairs a name with a function that builds
// its bytes, so a file is made only when its test runs. Malformed cases go through one test;
// oversized ones go through two, the second in a child process with limited address space. A last
// test sets the pixel limit itself and probes it on both sides.
struct bad_case {
  const char* name;
  std::function<bytes()> make;
};

void PrintTo(const bad_case& c, std::ostream* os) { *os << c.name; }

// A linear congruential generator, so the same seed gives the same file on each run. The unsigned
// arithmetic wraps modulo 2^32, and each byte comes from bits 16 to 23 of the state: seed 1
// becomes 1103527590, whose byte is 198.
bytes random_bytes(std::size_t size, std::uint32_t seed) {
  bytes b(size);
  for (auto& byte : b) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(seed >> 16);
  }
  return b;
}

bytes first_half(bytes b) {
  b.resize(b.size() / 2);
  return b;
}

bytes small_jpeg() {
  return encode_jpeg(smooth_pattern(64, 48), jpeg_kind::colour, 90, TJSAMP_420);
}
bytes small_png() { return encode_png(busy_pattern(40, 30, true), 6); }

const bad_case bad_cases[] = {
    {"empty", [] { return bytes{}; }},
    {"one_byte_ff", [] { return bytes{0xFF}; }},
    {"jpeg_start_only",
     [] {
       return bytes{0xFF, 0xD8};
     }},
    {"png_signature_alone", [] { return bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; }},
    {"truncated_jpeg", [] { return first_half(small_jpeg()); }},
    {"jpeg_without_its_last_scan_bytes",
     [] {
       bytes b = small_jpeg();
       b.resize(b.size() - 40);
       return b;
     }},
    {"truncated_png", [] { return first_half(small_png()); }},
    {"png_bit_depth_invalid",
     [] {
       bytes b = small_png();
       // Offset 24 follows the signature (8), chunk length and type (8), width and height (8), so
       // it is the bit depth; PNG allows 1, 2, 4, 8 and 16, not 3.
       b[24] = 3;
       set_png_size(b, 40, 30);
       return b;
     }},
    {"png_chunk_length_lies",
     [] {
       bytes b = small_png();
       // The header chunk ends at 8 + 25 = 33, so this is the top byte of the next chunk's length,
       // which now claims at least 0x7F000000 bytes.
       b[33] = 0x7F;
       return b;
     }},  // IDAT length
    {"bmp_size_lies_garbage_body",
     [] {
       bytes b = random_bytes(500, 7);
       b[0] = 'B';
       b[1] = 'M';
       // One less than the real 500 bytes, so the BMP content rule does not match; the next case
       // stores 500 and does match it, with random bytes for a header.
       put_u32_le(b, 2, 499);
       return b;
     }},
    {"bmp_size_right_garbage_header",
     [] {
       bytes b = random_bytes(500, 8);
       b[0] = 'B';
       b[1] = 'M';
       put_u32_le(b, 2, 500);
       return b;
     }},
    {"gif_header_only", [] { return bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}; }},
    {"random_100", [] { return random_bytes(100, 1); }},
    {"random_5000", [] { return random_bytes(5000, 2); }},
    {"jpeg_start_then_random",
     [] {
       bytes b = random_bytes(3000, 3);
       b[0] = 0xFF;
       b[1] = 0xD8;
       return b;
     }},
    {"png_signature_then_random",
     [] {
       bytes b = random_bytes(3000, 4);
       const bytes sig = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
       std::copy(sig.begin(), sig.end(), b.begin());
       return b;
     }},
};

class bad_content : public testing::TestWithParam<bad_case> {};

TEST_P(bad_content, is_refused_with_a_reason) {
  const pictures::decode_result result = pictures::decode_picture(GetParam().make());
  // The size is streamed only when the expectation fails, which is when picture is non-null, so a
  // null picture is not dereferenced.
  EXPECT_FALSE(result.picture) << result.picture->width << "x" << result.picture->height;
  EXPECT_FALSE(result.refusal.empty());
}

INSTANTIATE_TEST_SUITE_P(malformed, bad_content, testing::ValuesIn(bad_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Small files whose headers declare pictures far beyond the limit, one per decoder.
bytes huge_png() {
  bytes b = small_png();
  set_png_size(b, 100000, 100000);
  return b;
}
bytes huge_jpeg() {
  bytes b = small_jpeg();
  // 65535 is the most a 16-bit JPEG dimension can hold; the product, 4294836225, still fits 32
  // unsigned bits, but four bytes per pixel would not.
  set_jpeg_size(b, 65535, 65535);
  return b;
}
bytes huge_bmp() {
  bytes b = encode_bmp(busy_pattern(4, 4, false), 24, false);
  put_u32_le(b, 18, 100000);
  put_u32_le(b, 22, 100000);
  return b;
}
bytes huge_tga() {
  bytes b = encode_tga(busy_pattern(4, 4, false), 24);
  put_u16_le(b, 12, 65535);
  put_u16_le(b, 14, 65535);
  return b;
}

const bad_case huge_cases[] = {
    {"png_100000_square", huge_png},
    {"jpeg_65535_square", huge_jpeg},
    {"bmp_100000_square", huge_bmp},
    {"tga_65535_square", huge_tga},
    // Within the pixel limit, but the file is far too small to hold such a picture.
    {"tga_20000_square",
     [] {
       // At 24 bits this size needs 1.2 billion bytes of pixels, while the file holds 4 × 4 × 3 =
       // 48.
       bytes b = encode_tga(busy_pattern(4, 4, false), 24);
       put_u16_le(b, 12, 20000);
       put_u16_le(b, 14, 20000);
       return b;
     }},
    {"bmp_20000_square_short_body",
     [] {
       bytes b = encode_bmp(busy_pattern(4, 4, false), 24, false);
       put_u32_le(b, 18, 20000);
       put_u32_le(b, 22, 20000);
       return b;
     }},
    {"jpeg_20000_square_short_data",
     [] {
       bytes b = small_jpeg();
       set_jpeg_size(b, 20000, 20000);
       return b;
     }},
    {"png_20000_square_short_data",
     [] {
       bytes b = small_png();
       set_png_size(b, 20000, 20000);
       return b;
     }},
};

// Runs in the death-test child: exit 0 when refused with a reason.
[[noreturn, maybe_unused]] void decode_with_capped_memory(const bytes& file) {
  // The cap must be set before decoding, and an unprivileged process cannot lift it again, hence
  // the child. 512 MiB is below the 1.6 billion bytes that a 20000-square RGBA picture takes.
  rlimit cap{};
  cap.rlim_cur = cap.rlim_max = 512u << 20;
  if (setrlimit(RLIMIT_AS, &cap) != 0) std::_Exit(3);
  const pictures::decode_result result = pictures::decode_picture(file);
  // _Exit skips static destructors and exit handlers, so the code tells the result alone: 1 for a
  // picture, 2 for a missing reason, 3 above for a failed setrlimit.
  std::_Exit(result.picture ? 1 : (result.refusal.empty() ? 2 : 0));
}

class huge_header : public testing::TestWithParam<bad_case> {};

TEST_P(huge_header, is_refused) {
  const pictures::decode_result result = pictures::decode_picture(GetParam().make());
  EXPECT_FALSE(result.picture);
  EXPECT_FALSE(result.refusal.empty());
}

// The same files in a child process whose address space is capped well below the pictures
// they declare: a decoder that allocated first would fail there or be killed.
TEST_P(huge_header, is_refused_under_a_memory_limit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
  const bytes file = GetParam().make();
  EXPECT_EXIT(decode_with_capped_memory(file), testing::ExitedWithCode(0), "");
#endif
}

INSTANTIATE_TEST_SUITE_P(declared_sizes, huge_header, testing::ValuesIn(huge_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each decoder checks the header against the limit before it allocates: one pixel over the
// limit is refused, exactly at it is decoded.
TEST(pixel_limit, every_decoder_honours_it_exactly) {
  const rgba_picture picture = busy_pattern(64, 32, false);
  // The name is also the adapter's subject, looked up in the refusal below, so the TGA entry is
  // called stb.
  const std::pair<const char*, bytes> files[] = {
      {"png", encode_png(picture, 2)},
      {"bmp", encode_bmp(picture, 24, false)},
      {"jpeg", encode_jpeg(smooth_pattern(64, 32), jpeg_kind::colour, 90, TJSAMP_420)},
      {"stb", encode_tga(picture, 24)},
  };
  for (const auto& [subject, file] : files) {
    pictures::decode_limits limits;
    limits.max_pixels = 64 * 32;
    EXPECT_TRUE(pictures::decode_picture(file, limits)) << subject;
    limits.max_pixels = 64 * 32 - 1;
    const pictures::decode_result refused = pictures::decode_picture(file, limits);
    EXPECT_FALSE(refused) << subject;
    EXPECT_NE(refused.refusal.find(std::string(subject) + ": picture too large"), std::string::npos)
        << refused.refusal;
  }
}

}  // namespace
