// The content rules at their edges: lengths just below and at each rule's minimum, and near
// misses of each signature.
#include "runtime/pictures/content_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bytes = std::vector<std::uint8_t>;

// Checks the three content rules against hand-made bytes. Every case states the answer expected
// from the PNG, BMP and JPEG rules, and the one test asks all three of each file, so a rule that
// also accepts another format's file fails. No case expects more than one match.
struct rule_case {
  const char* name;
  bytes file;
  bool png, bmp, jpeg;
};

void PrintTo(const rule_case& c, std::ostream* os) { *os << c.name; }

// Must stay above rule_cases, which copies it while being built: these namespace-scope objects are
// initialised from top to bottom.
const bytes png_signature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bytes with_tail(bytes head, std::size_t extra) {
  head.resize(head.size() + extra, 0);
  return head;
}

const rule_case rule_cases[] = {
    {"png_signature_alone", png_signature, true, false, false},
    {"png_signature_one_short", bytes(png_signature.begin(), png_signature.end() - 1), false, false,
     false},
    {"png_signature_with_body", with_tail(png_signature, 30), true, false, false},
    {"png_signature_damaged", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x00}, false, false, false},
    {"bmp_six_bytes_size_matches", {'B', 'M', 6, 0, 0, 0}, false, true, false},
    {"bmp_size_matches_at_300",
     [] {
       // 300 is 0x012C, so the little-endian size field gets 44 and 1 (1 × 256 + 44); unlike the
       // six-byte case, this needs the second size byte to be read. The lambda is called on the
       // spot, since the table holds bytes, not functions.
       bytes b(300, 0);
       b[0] = 'B';
       b[1] = 'M';
       b[2] = 300 & 0xFF;
       b[3] = 300 >> 8;
       return b;
     }(),
     false, true, false},
    {"bmp_size_off_by_one", {'B', 'M', 7, 0, 0, 0}, false, false, false},
    {"bmp_too_short_for_size", {'B', 'M', 5, 0, 0}, false, false, false},
    {"bmp_lower_case", {'b', 'm', 6, 0, 0, 0}, false, false, false},
    {"bmp_high_size_byte", {'B', 'M', 6, 0, 0, 1}, false, false, false},
    {"jpeg_two_bytes", {0xFF, 0xD8}, false, false, true},
    {"jpeg_one_byte", {0xFF}, false, false, false},
    {"jpeg_wrong_second_byte", {0xFF, 0xD9, 0xFF}, false, false, false},
    {"empty", {}, false, false, false},
};

class content_rule : public testing::TestWithParam<rule_case> {};

TEST_P(content_rule, picks_only_its_format) {
  const rule_case& c = GetParam();
  EXPECT_EQ(pictures::looks_like_png(c.file), c.png);
  EXPECT_EQ(pictures::looks_like_bmp(c.file), c.bmp);
  EXPECT_EQ(pictures::looks_like_jpeg(c.file), c.jpeg);
}

INSTANTIATE_TEST_SUITE_P(edges, content_rule, testing::ValuesIn(rule_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
