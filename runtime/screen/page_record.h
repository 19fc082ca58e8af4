// Our layout of a page's settings as a hand-over file carries them: 192 bytes, 48 little-endian
// 32-bit words. It holds no storage — neither pixels nor palette — only what a page is and how
// it writes text. Needs page.h. Pure functions over values and pages: any thread, with the screen
// lock held when the page is the screen's.
//
//   word  field
//   0     kind: 0 text cells, 1 palette indexes, 2 32-bit colours
//   1     width: text columns, or pixels
//   2     height: text rows, or pixels
//   3     colour bits: 4 for text; 1, 2, 4 or 8 for palette indexes; 32 for 32-bit colours
//   4     font number: 8, 14 or 16 for the built-in fonts; 32 and up a font loaded at run time
//   5     foreground: a colour number, or a 32-bit colour 0xAARRGGBB
//   6     background: the same (text pages: 0 to 7)
//   7     cursor row, from 1
//   8     cursor column, from 1
//   9     cursor visible: 0 or 1
//   10    cursor's first scan line, 0 to 31
//   11    cursor's last scan line, 0 to 31
//   12    top row of the text view, from 1
//   13    bottom row of the text view
//   14    new line held after a print that ended in the last column: 0 or 1
//   15-47 not used: written as 0, never read
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/screen/page.h"

namespace screen {

inline constexpr std::size_t page_record_bytes = 192;
using page_record = std::array<std::uint8_t, page_record_bytes>;

enum page_record_kind : std::int32_t {
  record_kind_text = 0,
  record_kind_indexed = 1,
  record_kind_rgba32 = 2,
};

// The record's fields as numbers, whatever they hold.
struct page_settings {
  std::int32_t kind = record_kind_text;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t colour_bits = 0;
  std::int32_t font = 16;
  std::uint32_t foreground = 0;
  std::uint32_t background = 0;
  std::int32_t cursor_row = 1;
  std::int32_t cursor_column = 1;
  std::int32_t cursor_visible = 0;
  std::int32_t cursor_first_scan_line = 0;
  std::int32_t cursor_last_scan_line = 0;
  std::int32_t view_top = 1;
  std::int32_t view_bottom = 1;
  std::int32_t new_line_held = 0;
  bool operator==(const page_settings&) const = default;
};

page_record encode_page_record(const page_settings& settings);
page_settings decode_page_record(std::span<const std::uint8_t, page_record_bytes> bytes);

// What `p` holds now, as a record would carry it.
page_settings settings_of(const page& p);

// 0 when the settings describe `p` (kind, size, colour bits) and hold values it can take with
// the font they name; error 5 otherwise.
std::int32_t check_settings(const page& p, const page_settings& settings);

// The settings replace those of `p`, except its storage and palette and, when they name a font
// loaded at run time (32 and up), its font. When check_settings refuses them nothing changes and
// its error is the result.
std::int32_t apply_settings(page& p, const page_settings& settings);

}  // namespace screen
