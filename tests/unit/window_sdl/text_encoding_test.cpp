/*
 * Checks the text conversions made for SDL, which takes UTF-8: Latin-1 widening, UTF-8 validation,
 * and the box text rule that uses the second to decide whether the first is needed.
 */
#include "runtime/window/sdl/text_encoding.h"

#include <gtest/gtest.h>

namespace window::sdl {
namespace {

TEST(Latin1ToUtf8, KeepsAsciiAndWidensTheUpperHalf) {
  EXPECT_EQ(latin1_to_utf8("chargement image"), "chargement image");
  // 0xE9 splits into its top two bits, 3, giving 0xC0 + 3 = 0xC3, and its low six, 0x29, giving
  // 0x80 + 0x29 = 0xA9.
  EXPECT_EQ(latin1_to_utf8("\xE9"), "\xC3\xA9");  // é
  EXPECT_EQ(latin1_to_utf8("\x80\xFF"), "\xC2\x80\xC3\xBF");
  // The explicit length keeps the NUL inside the string; the conversion must not stop there.
  EXPECT_EQ(latin1_to_utf8(std::string("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(latin1_to_utf8(""), "");
}

TEST(IsValidUtf8, AcceptsWellFormedAndRefusesTheRest) {
  struct {
    const char* bytes;
    bool valid;
  } cases[] = {
      {"plain", true},
      {"\xC3\xA9t\xC3\xA9", true},
      {"\xE2\x82\xAC", true},          // €
      {"\xF0\x9F\x98\x80", true},      // four bytes
      {"\xE9t\xE9", false},            // Latin-1 é
      {"\xC3", false},                 // cut short
      {"\xC0\x80", false},             // overlong NUL
      {"\xE0\x80\xAF", false},         // overlong '/'
      {"\xED\xA0\x80", false},         // surrogate
      {"\xF4\x90\x80\x80", false},     // past U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\x80", false},                 // lone continuation
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
}

TEST(BoxTextToUtf8, KeepsUtf8AndReadsAnythingElseAsLatin1) {
  EXPECT_EQ(box_text_to_utf8("Unhandled Error #258 - chargement-image"),
            "Unhandled Error #258 - chargement-image");
  EXPECT_EQ(box_text_to_utf8("image-\xC3\xA9t\xC3\xA9"), "image-\xC3\xA9t\xC3\xA9");
  // 0xE9 would need continuation bytes after it, but a t follows, so the whole text is read as
  // Latin-1.
  EXPECT_EQ(box_text_to_utf8("image-\xE9t\xE9"), "image-\xC3\xA9t\xC3\xA9");
}

}  // namespace
}  // namespace window::sdl
