// Test side: reading presented frames as a person looks at the window — the colours of a text
// cell of any size, whether a cell shows a glyph of a font in given colours — and writing the
// 24-bit BMP pictures that the tests hand the program. Header-only; any thread.
#pragma once

#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "runtime/display/frames.h"

namespace modes_test {

struct cell_size {
  int width = 8;
  int height = 16;
};

// The colours of the cell at 1-based row and column; empty when the frame has no such cell.
inline std::set<std::uint32_t> cell_colours(const display::frame& f, int row, int column,
                                            cell_size cell) {
  std::set<std::uint32_t> colours;
  if (!f.pixels) return colours;
  const int x0 = (column - 1) * cell.width, y0 = (row - 1) * cell.height;
  if (x0 + cell.width > f.width || y0 + cell.height > f.height) return colours;
  for (int y = y0; y < y0 + cell.height; ++y) {
    for (int x = x0; x < x0 + cell.width; ++x) colours.insert(f.pixels->row(y)[x]);
  }
  return colours;
}

// True when every pixel of the cell is `ink` where the glyph of `character` has a bit and
// `paper` elsewhere.
inline bool cell_shows_glyph(const display::frame& f, int row, int column, const std::uint8_t* font,
                             int height, std::uint8_t character, std::uint32_t ink,
                             std::uint32_t paper) {
  if (!f.pixels || column * 8 > f.width || row * height > f.height) return false;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t bits = font[character * height + y];
    for (int x = 0; x < 8; ++x) {
      const std::uint32_t want = (bits & (0x80 >> x)) ? ink : paper;
      if (f.pixels->row((row - 1) * height + y)[(column - 1) * 8 + x] != want) return false;
    }
  }
  return true;
}

// A 24-bit BMP of `width` × `height` whose pixel (x, y) is colour(x, y) (0xRRGGBB).
template <typename Colour>
void write_bmp(const std::string& path, int width, int height, Colour colour) {
  const int row_bytes = (width * 3 + 3) / 4 * 4;
  const std::uint32_t size = 54 + static_cast<std::uint32_t>(row_bytes * height);
  std::vector<std::uint8_t> out;
  const auto u16 = [&](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  u32(size);
  u32(0);
  u32(54);
  u32(40);
  u32(static_cast<std::uint32_t>(width));
  u32(static_cast<std::uint32_t>(height));  // positive: rows bottom to top
  u16(1);
  u16(24);
  u32(0);
  u32(static_cast<std::uint32_t>(row_bytes * height));
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = colour(x, y);
      out.push_back(static_cast<std::uint8_t>(c));
      out.push_back(static_cast<std::uint8_t>(c >> 8));
      out.push_back(static_cast<std::uint8_t>(c >> 16));
    }
    out.resize(out.size() + static_cast<std::size_t>(row_bytes - width * 3), 0);
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                              static_cast<std::streamsize>(out.size()));
}

}  // namespace modes_test
