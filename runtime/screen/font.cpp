/*
 * Finds the built-in glyph table for a height; font numbers reuse that lookup, so 14 gives 14 and
 * 15 gives 0.
 */
#include "runtime/screen/font.h"

namespace screen {

const std::uint8_t* font_for_height(int height) {
  switch (height) {
    case 8: return font_8x8.data();
    case 14: return font_8x14.data();
    case 16: return font_8x16.data();
    default: return nullptr;
  }
}

std::int32_t builtin_font_height(std::int32_t number) {
  return font_for_height(number) ? number : 0;
}

}  // namespace screen
