#include "runtime/screen/font.h"

namespace screen {

const std::uint8_t* font_for_height(int height) {
  // 8x8 and 8x14 fonts come with the graphics modes that use them.
  if (height == 16) return font_8x16.data();
  return nullptr;
}

}  // namespace screen
