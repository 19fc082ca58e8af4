/*
 * Checks how an argument text is recognised as a chained start, and which file name its end gives.
 * One table drives the three functions, so detection and file name have to agree on every row.
 * Shortening is tried only on rows that expect a file.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/chain/chained_start.h"

namespace {

using namespace std::string_literals;

struct detection_row {
  const char* name;
  std::string text;
  std::optional<std::string> file;  // nullopt for a plain start
  std::string shortened;            // the text after a chained start drops its suffix
};

// The tag has 20 characters and the file name 12, so a match needs exactly these 32 at the end of
// the text. The NUL row needs the s suffix, since a plain literal would end at its first NUL.
const detection_row detection_rows[] = {
    {"31 characters", "(unique-tag:=/@*$+-)chainAB.tmp", std::nullopt, ""},
    {"exactly 32", "(unique-tag:=/@*$+-)chainABC.tmp", "chainABC.tmp", ""},
    {"33, one before the tag", "x(unique-tag:=/@*$+-)chainABC.tmp", "chainABC.tmp", ""},
    {"a space before the tag", "one two (unique-tag:=/@*$+-)chain123.tmp", "chain123.tmp",
     "one two"},
    {"no space before the tag", "ab(unique-tag:=/@*$+-)chain123.tmp", "chain123.tmp", "a"},
    {"no .tmp", "(unique-tag:=/@*$+-)chainABC.tmq", std::nullopt, ""},
    {"upper-case .TMP", "(unique-tag:=/@*$+-)chainABC.TMP", std::nullopt, ""},
    {"tag one place left", "x(unique-tag:=/@*$+-)chainABCD.tmp", std::nullopt, ""},
    {"tag one place right", "x(unique-tag:=/@*$+-)chainAB.tmp", std::nullopt, ""},
    {"one byte of the tag differs", "(unique-tag:=/@*$+_)chainABC.tmp", std::nullopt, ""},
    {"Chain in capitals", "(unique-tag:=/@*$+-)ChainABC.tmp", std::nullopt, ""},
    {"empty", "", std::nullopt, ""},
    {"NUL bytes in the free places", "(unique-tag:=/@*$+-)chain\0\0\0.tmp"s, "chain\0\0\0.tmp"s,
     ""},
    {"only the tail", "chainABC.tmp", std::nullopt, ""},
};

TEST(ChainedStart, DetectionTable) {
  for (const detection_row& r : detection_rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(chain::is_chained_start(r.text), r.file.has_value());
    EXPECT_EQ(chain::handover_file_name(r.text), r.file);
    if (r.file) {
      std::string text = r.text;
      // The suffix goes together with the one character before it, whatever that is: "one two "
      // plus 32 makes 40, and 33 fewer leaves the 7 of "one two".
      chain::drop_chain_suffix(text);
      EXPECT_EQ(text, r.shortened);
    }
  }
}

TEST(ChainedStart, DroppingLeavesShortTextAlone) {
  std::string text = "short";
  chain::drop_chain_suffix(text);
  EXPECT_EQ(text, "short");
}

}  // namespace
