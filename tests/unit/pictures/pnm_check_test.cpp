// The PNM header check that guards stb_image: only 8-bit PNM whose pixels are all present
// reaches it.
#include "runtime/pictures/pnm_check.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/pictures/decoder_table.h"
#include "sample_pictures.h"

namespace {

using sample_pictures::bytes;

// Makes a file of the header followed by `pixel_bytes` bytes of 0x80. The count is independent of
// the header, so a case can hold too few or too many pixels.
bytes text(const std::string& header, std::size_t pixel_bytes) {
  bytes b(header.begin(), header.end());
  b.resize(b.size() + pixel_bytes, 0x80);
  return b;
}

struct pnm_case {
  const char* name;
  bytes file;
  bool accepted;
};

// GoogleTest finds this by its name and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const pnm_case& c, std::ostream* os) { *os << c.name; }

// A 3x2 picture needs 18 bytes as P6 and 6 as P5. The 16-bit cases carry two bytes a sample, so
// they are refused for depth, not for length. The overflowing numbers are 2^32 + 255 and 2^32 + 1:
// cut to 32 bits they would read as a valid 255 and 1, with enough pixels present.
const pnm_case pnm_cases[] = {
    {"p6_complete", text("P6 3 2 255\n", 18), true},
    {"p5_complete", text("P5\n3 2\n255\n", 6), true},
    {"comments_between_numbers", text("P6\n#a\n3 #b\n2\n# c\n255\n", 18), true},
    {"extra_bytes_after_pixels", text("P6 3 2 255\n", 40), true},
    {"one_pixel_byte_short", text("P6 3 2 255\n", 17), false},
    {"header_only", text("P6 3 2 255\n", 0), false},
    {"16_bit", text("P6 3 2 65535\n", 36), false},
    {"max_value_256", text("P5 3 2 256\n", 12), false},
    {"max_value_overflowing", text("P5 3 2 4294967551\n", 6), false},
    {"width_overflowing", text("P5 4294967297 1 255\n", 6), false},
};

class pnm_header : public testing::TestWithParam<pnm_case> {};

TEST_P(pnm_header, only_complete_8_bit_pictures_pass) {
  // Each file must first be recognised as PNM; otherwise a refusal would say nothing about the
  // header check.
  ASSERT_TRUE(pictures::stb_reads_as_pnm(GetParam().file));
  EXPECT_EQ(pictures::pnm_is_8_bit_and_complete(GetParam().file), GetParam().accepted);
  // And the whole path agrees: what the check stops is not decoded.
  EXPECT_EQ(static_cast<bool>(pictures::decode_picture(GetParam().file)), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(headers, pnm_header, testing::ValuesIn(pnm_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
