// Colours of a text screen: the 16-colour palette and the cell attribute byte.
// Needs nothing. Constant data and pure functions: any thread.
#pragma once

#include <array>
#include <cstdint>

namespace screen {

// 0x00RRGGBB for colour numbers 0 to 15.
inline constexpr std::array<std::uint32_t, 16> text_palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The attribute byte of a cell: foreground bits 0-3 in bits 0-3, background 0-7 in bits 4-6,
// the foreground's blink bit (bit 4) in bit 7.
constexpr std::uint8_t text_attribute(std::uint32_t foreground, std::uint32_t background) {
  return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4) |
                                   ((foreground & 0x10) << 3));
}

// A cell as the screen and its snapshots hold it: character in the low byte, attribute above.
constexpr std::uint16_t text_cell(std::uint8_t character, std::uint8_t attribute) {
  return static_cast<std::uint16_t>(character | (attribute << 8));
}

}  // namespace screen
