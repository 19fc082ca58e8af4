// The Huffman-table walk that guards stb_image: JPEGs with an oversized table, or whose scans use
// tables that were never defined, are refused before stb_image misreads them.
#include "runtime/pictures/jpeg_table_check.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <functional>
#include <string>

#include "runtime/pictures/decoder_table.h"
#include "sample_pictures.h"

namespace {

using namespace sample_pictures;

// The JPEG without the DHT segments that stand before its first scan.
bytes without_leading_tables(const bytes& jpeg) {
  bytes out(jpeg.begin(), jpeg.begin() + 2);
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at + 1] != 0xDA) {
    const std::size_t end = at + 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
    if (jpeg[at + 1] != 0xC4) out.insert(out.end(), jpeg.begin() + at, jpeg.begin() + end);
    at = end;
  }
  out.insert(out.end(), jpeg.begin() + at, jpeg.end());
  return out;
}

// The JPEG with a DHT segment put right after SOI, defining AC table 1 with `symbols` symbols.
bytes with_table_of(const bytes& jpeg, std::size_t symbols) {
  bytes segment = {0xFF, 0xC4, 0, 0, 0x11};
  std::size_t left = symbols;
  for (int length = 1; length <= 16; ++length) {
    const std::size_t here = length < 9 ? 0 : std::min<std::size_t>(left, 255);
    segment.push_back(static_cast<std::uint8_t>(here));
    left -= here;
  }
  for (std::size_t i = 0; i < symbols; ++i) segment.push_back(static_cast<std::uint8_t>(i));
  const std::size_t length = segment.size() - 2;
  segment[2] = static_cast<std::uint8_t>(length >> 8);
  segment[3] = static_cast<std::uint8_t>(length);
  segment.insert(segment.begin(), jpeg.begin(), jpeg.begin() + 2);
  segment.insert(segment.end(), jpeg.begin() + 2, jpeg.end());
  return segment;
}

// Three stray bytes right after SOI.
bytes with_stray_bytes(bytes jpeg) {
  const std::uint8_t stray[] = {0x12, 0x34, 0x56};
  jpeg.insert(jpeg.begin() + 2, stray, stray + 3);
  return jpeg;
}

bytes gray_baseline() {
  return encode_jpeg(smooth_pattern(16, 16), jpeg_kind::grayscale, 90, TJSAMP_GRAY);
}

bytes gray_progressive() {
  // TurboJPEG makes progressive grayscale from a colour source with the GRAY sampling.
  tjhandle handle = tjInitCompress();
  const rgba_picture picture = smooth_pattern(32, 32);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  tjCompress2(handle, picture.rgba.data(), 32, 0, 32, TJPF_RGBA, &out, &size, TJSAMP_GRAY, 90,
              TJFLAG_PROGRESSIVE);
  bytes file(out, out + size);
  tjFree(out);
  tjDestroy(handle);
  return file;
}

struct table_case {
  const char* name;
  std::function<bytes()> make;
  bool defined;
};

void PrintTo(const table_case& c, std::ostream* os) { *os << c.name; }

const table_case table_cases[] = {
    {"baseline",
     [] { return encode_jpeg(smooth_pattern(40, 30), jpeg_kind::colour, 90, TJSAMP_420); }, true},
    {"progressive",
     [] { return encode_jpeg(smooth_pattern(40, 30), jpeg_kind::progressive, 90, TJSAMP_420); },
     true},
    {"grayscale_progressive", gray_progressive, true},
    {"cmyk", [] { return encode_jpeg(smooth_pattern(16, 16), jpeg_kind::cmyk, 90, TJSAMP_444); },
     true},
    {"fill_bytes_before_start",
     [] {
       bytes b = gray_baseline();
       b.insert(b.begin(), b.front());
       return b;
     },
     true},
    {"table_of_256_symbols", [] { return with_table_of(gray_baseline(), 256); }, true},
    {"table_of_257_symbols", [] { return with_table_of(gray_baseline(), 257); }, false},
    {"stray_bytes_between_segments", [] { return with_stray_bytes(gray_baseline()); }, true},
    {"stray_bytes_then_oversized_table",
     [] { return with_stray_bytes(with_table_of(gray_baseline(), 300)); }, false},
    {"baseline_without_tables",
     [] {
       return without_leading_tables(
           encode_jpeg(smooth_pattern(40, 30), jpeg_kind::colour, 90, TJSAMP_420));
     },
     false},
    {"grayscale_progressive_without_tables",
     [] { return without_leading_tables(gray_progressive()); }, false},
    {"segment_length_past_the_end",
     [] {
       bytes b = encode_jpeg(smooth_pattern(16, 16), jpeg_kind::colour, 90, TJSAMP_444);
       b[4] = 0xFF;
       b.resize(200);
       return b;
     },
     false},
};

class huffman_tables : public testing::TestWithParam<table_case> {};

TEST_P(huffman_tables, are_checked_before_each_scan) {
  const bytes file = GetParam().make();
  ASSERT_TRUE(pictures::stb_reads_as_jpeg(file));
  EXPECT_EQ(pictures::jpeg_huffman_tables_sound(file), GetParam().defined);
}

INSTANTIATE_TEST_SUITE_P(walk, huffman_tables, testing::ValuesIn(table_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A grayscale JPEG goes past TurboJPEG to stb_image: without its tables the whole path refuses
// it, and with them it is decoded.
TEST(huffman_tables, guard_the_stb_fallback) {
  const bytes file = gray_progressive();
  EXPECT_TRUE(pictures::decode_picture(file));
  const auto refused = pictures::decode_picture(without_leading_tables(file));
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.refusal.find("stb: unsound JPEG Huffman tables"), std::string::npos)
      << refused.refusal;
}

}  // namespace
