// The icon images built into the program: its own icon group and the runtime's two built-in
// icons, drawn at build time (tools/icons). Needs nothing; constant data, any thread may read it.
#pragma once

#include <cstdint>
#include <span>

namespace screen {

struct icon_bitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  const std::uint32_t* argb = nullptr;  // 0xAARRGGBB, rows top to bottom
};

// The program's icon group: five images of 128, 64, 48, 32 and 16 pixels, in that order.
std::span<const icon_bitmap> program_icon_group();
// The runtime's own icons, used only when the program has no 32×32 icon: 32×32, then 16×16.
std::span<const icon_bitmap> builtin_icons();

}  // namespace screen
