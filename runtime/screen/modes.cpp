// The mode table and the text sizes of each mode.
#include "runtime/screen/modes.h"

#include <array>

namespace screen {
namespace {

// The first entries of each palette (0x00RRGGBB); the entries after them are the VGA's.
// CGA 320×200: black and the bright cyan, magenta and white of its second palette.
constexpr std::array<std::uint32_t, 4> cga_four_colours = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
constexpr std::array<std::uint32_t, 2> black_and_white = {0x000000, 0xFFFFFF};
// EGA monochrome: black, normal, blinking (shown steadily, as blinking text is) and bright.
constexpr std::array<std::uint32_t, 4> monochrome = {0x000000, 0xAAAAAA, 0xAAAAAA, 0xFFFFFF};

constexpr std::array<screen_mode, 10> modes = {{
    // number, kind, width, height, colour bits, font, pages, colours
    {0, page_kind::text, 80, 25, 4, 16, 8, text_palette},
    {1, page_kind::indexed, 320, 200, 2, 8, 1, cga_four_colours},
    {2, page_kind::indexed, 640, 200, 1, 8, 1, black_and_white},
    {7, page_kind::indexed, 320, 200, 4, 8, 8, text_palette},
    {8, page_kind::indexed, 640, 200, 4, 8, 4, text_palette},
    {9, page_kind::indexed, 640, 350, 4, 14, 2, text_palette},
    {10, page_kind::indexed, 640, 350, 2, 14, 2, monochrome},
    {11, page_kind::indexed, 640, 480, 1, 16, 1, black_and_white},
    {12, page_kind::indexed, 640, 480, 4, 16, 1, text_palette},
    {13, page_kind::indexed, 320, 200, 8, 8, 1, {}},  // the VGA palette itself
}};

// Rows the text mode can have, and the font each takes.
struct text_rows {
  std::int32_t rows;
  std::int32_t font_height;
};
constexpr std::array<text_rows, 4> text_mode_rows = {{{25, 16}, {30, 16}, {43, 8}, {50, 8}}};
constexpr std::array<std::int32_t, 2> text_mode_columns = {40, 80};
constexpr std::array<std::int32_t, 3> font_heights = {16, 14, 8};

}  // namespace

const screen_mode* find_mode(std::int32_t number) {
  for (const screen_mode& mode : modes) {
    if (mode.number == number) return &mode;
  }
  return nullptr;
}

std::span<const screen_mode> all_modes() { return modes; }

colour_table palette_of(const screen_mode& mode) {
  colour_table table = vga_palette;
  for (std::size_t i = 0; i < mode.colours.size(); ++i) table[i] = mode.colours[i];
  return table;
}

text_geometry default_text_geometry(const screen_mode& mode) {
  if (mode.kind == page_kind::text) return {mode.width, mode.height, mode.font_height};
  return {mode.width / 8, mode.height / mode.font_height, mode.font_height};
}

std::optional<text_geometry> text_size_on(const screen_mode& mode, std::int32_t columns,
                                          std::int32_t rows) {
  if (mode.kind == page_kind::text) {
    bool columns_ok = false;
    for (std::int32_t c : text_mode_columns) columns_ok = columns_ok || c == columns;
    if (!columns_ok) return std::nullopt;
    for (const text_rows& r : text_mode_rows) {
      if (r.rows == rows) return text_geometry{columns, rows, r.font_height};
    }
    return std::nullopt;
  }
  if (columns != mode.width / 8) return std::nullopt;
  for (std::int32_t height : font_heights) {
    if (mode.height / height == rows) return text_geometry{columns, rows, height};
  }
  return std::nullopt;
}

}  // namespace screen
