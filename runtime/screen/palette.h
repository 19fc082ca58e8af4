// Colours of the screen: the 16-colour text palette, the 256-colour palette a VGA starts with,
// and the cell attribute byte. Needs nothing. Constant data and pure functions: any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace screen {

// 0x00RRGGBB for colour numbers 0 to 15.
inline constexpr std::array<std::uint32_t, 16> text_palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Every page keeps 256 entries (0x00RRGGBB); a page uses as many as its colour depth reaches.
inline constexpr std::size_t palette_entries = 256;
using colour_table = std::array<std::uint32_t, palette_entries>;

namespace detail {

// A 6-bit DAC level as 8 bits, the way a VGA's DAC widens it (42 -> 0xAA, 21 -> 0x55).
constexpr std::uint32_t dac(std::uint32_t level) { return (level << 2) | (level >> 4); }
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return dac(r) << 16 | dac(g) << 8 | dac(b);
}

// The VGA's start-up palette: the 16 text colours, 16 greys, then nine runs of 24 hues (three
// brightnesses, each at three saturations), each run going blue, magenta, red, yellow, green,
// cyan, back towards blue; the last 8 entries are black.
constexpr colour_table make_vga_palette() {
  colour_table table{};
  for (std::size_t i = 0; i < 16; ++i) table[i] = text_palette[i];
  constexpr std::array<std::uint32_t, 16> greys = {0,  5,  8,  11, 14, 17, 20, 24,
                                                   28, 32, 36, 40, 45, 50, 56, 63};
  for (std::size_t i = 0; i < 16; ++i) table[16 + i] = rgb(greys[i], greys[i], greys[i]);
  // Per brightness, the levels from the weakest channel to the full one, at each saturation.
  constexpr std::array<std::array<std::uint32_t, 5>, 9> runs = {{
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
  }};
  std::size_t at = 32;
  for (const auto& l : runs) {
    // Each step of 4 raises or lowers one channel: (r, g, b) as indexes into the levels.
    for (std::uint32_t k = 0; k < 4; ++k) table[at++] = rgb(l[k], l[0], l[4]);        // b -> m
    for (std::uint32_t k = 0; k < 4; ++k) table[at++] = rgb(l[4], l[0], l[4 - k]);    // m -> r
    for (std::uint32_t k = 0; k < 4; ++k) table[at++] = rgb(l[4], l[k], l[0]);        // r -> y
    for (std::uint32_t k = 0; k < 4; ++k) table[at++] = rgb(l[4 - k], l[4], l[0]);    // y -> g
    for (std::uint32_t k = 0; k < 4; ++k) table[at++] = rgb(l[0], l[4], l[k]);        // g -> c
    for (std::uint32_t k = 0; k < 4; ++k) table[at++] = rgb(l[0], l[4 - k], l[4]);    // c -> b
  }
  for (; at < palette_entries; ++at) table[at] = 0;
  return table;
}

}  // namespace detail

inline constexpr colour_table vga_palette = detail::make_vga_palette();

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
