// Reading a presented frame the way a person looks at the window: which colours a text cell shows.
#pragma once

#include <cstdint>
#include <optional>
#include <set>

#include "runtime/display/frames.h"

namespace session_test {

inline constexpr std::uint32_t black = 0xFF000000;
inline constexpr std::uint32_t red = 0xFFAA0000;
inline constexpr std::uint32_t bright_red = 0xFFFF5555;
inline constexpr std::uint32_t light_grey = 0xFFAAAAAA;

// The colours of the 8×16 cell at 1-based row and column; empty when the frame has no such cell.
inline std::set<std::uint32_t> cell_colours(const display::frame& f, int row, int column) {
  std::set<std::uint32_t> colours;
  if (!f.pixels) return colours;
  const int x0 = (column - 1) * 8;
  const int y0 = (row - 1) * 16;
  if (x0 + 8 > f.width || y0 + 16 > f.height) return colours;
  for (int y = y0; y < y0 + 16; ++y) {
    for (int x = x0; x < x0 + 8; ++x) colours.insert(f.pixels->row(y)[x]);
  }
  return colours;
}

// True when the cell shows ink of `ink` on black, and nothing else.
inline bool cell_shows(const display::frame& f, int row, int column, std::uint32_t ink) {
  return cell_colours(f, row, column) == std::set<std::uint32_t>{black, ink};
}

inline bool cell_blank(const display::frame& f, int row, int column) {
  return cell_colours(f, row, column) == std::set<std::uint32_t>{black};
}

}  // namespace session_test
