/*
 * Converts a page's settings to and from a fixed little-endian record and puts decoded settings
 * onto a page. Encoding and decoding only move numbers, so a decoded record may hold anything
 * until it is checked against a particular page. The check compares the record with what the page
 * would write about itself now, then tests the remaining values against the grid the named font
 * would give. Applying runs that check first and changes nothing on failure. The word order
 * appears once for writing and once for reading, and the two must stay in step.
 */
#include "runtime/screen/page_record.h"

#include <algorithm>

#include "runtime/screen/font.h"

namespace screen {
namespace {

constexpr std::int32_t illegal_function_call = 5;
constexpr std::int32_t scan_line_limit = 31;

// The fields in word order.
constexpr std::size_t field_count = 15;
// 15 fields take 60 bytes, and the other 132 of the 192 stay zero. A field added beyond word 47
// would stop the build here.
static_assert(field_count * 4 <= page_record_bytes);

// The position in this list is the word number in the record, so reordering it changes the format.
// Negative values wrap to unsigned and come back unchanged when decoded.
std::array<std::uint32_t, field_count> words_of(const page_settings& s) {
  return {static_cast<std::uint32_t>(s.kind),
          static_cast<std::uint32_t>(s.width),
          static_cast<std::uint32_t>(s.height),
          static_cast<std::uint32_t>(s.colour_bits),
          static_cast<std::uint32_t>(s.font),
          s.foreground,
          s.background,
          static_cast<std::uint32_t>(s.cursor_row),
          static_cast<std::uint32_t>(s.cursor_column),
          static_cast<std::uint32_t>(s.cursor_visible),
          static_cast<std::uint32_t>(s.cursor_first_scan_line),
          static_cast<std::uint32_t>(s.cursor_last_scan_line),
          static_cast<std::uint32_t>(s.view_top),
          static_cast<std::uint32_t>(s.view_bottom),
          static_cast<std::uint32_t>(s.new_line_held)};
}

// Maps by name, so the record's numbers stay fixed even if the order of page_kind changes.
std::int32_t kind_code(page_kind kind) {
  switch (kind) {
    case page_kind::text: return record_kind_text;
    case page_kind::indexed: return record_kind_indexed;
    case page_kind::rgba32: return record_kind_rgba32;
  }
  return record_kind_text;
}

bool flag_ok(std::int32_t value) { return value == 0 || value == 1; }

// The height of the font that `number` gives `p`: a loaded font's number means nothing to this
// run, so the page keeps the font it has; 0 for a number that names no font.
std::int32_t font_height_for(const page& p, std::int32_t number) {
  return number >= first_loaded_font ? p.cell_height : builtin_font_height(number);
}
bool scan_line_ok(std::int32_t line) { return line >= 0 && line <= scan_line_limit; }

}  // namespace

page_record encode_page_record(const page_settings& settings) {
  page_record bytes{};
  const auto words = words_of(settings);
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (std::size_t b = 0; b < 4; ++b) {
      // Lowest byte first: a width of 320 (0x140) is stored as 40 01 00 00 in hexadecimal.
      bytes[i * 4 + b] = static_cast<std::uint8_t>(words[i] >> (8 * b));
    }
  }
  return bytes;
}

page_settings decode_page_record(std::span<const std::uint8_t, page_record_bytes> bytes) {
  std::array<std::uint32_t, field_count> w{};
  for (std::size_t i = 0; i < w.size(); ++i) {
    // The word must start at zero, since the four bytes are merged into it with OR.
    for (std::size_t b = 0; b < 4; ++b) w[i] |= std::uint32_t{bytes[i * 4 + b]} << (8 * b);
  }
  // A word of 0xFFFFFFFF becomes -1 here; such values are kept as they are and left for
  // check_settings to refuse.
  const auto i32 = [&](std::size_t i) { return static_cast<std::int32_t>(w[i]); };
  page_settings s;
  s.kind = i32(0);
  s.width = i32(1);
  s.height = i32(2);
  s.colour_bits = i32(3);
  s.font = i32(4);
  s.foreground = w[5];
  s.background = w[6];
  s.cursor_row = i32(7);
  s.cursor_column = i32(8);
  s.cursor_visible = i32(9);
  s.cursor_first_scan_line = i32(10);
  s.cursor_last_scan_line = i32(11);
  s.view_top = i32(12);
  s.view_bottom = i32(13);
  s.new_line_held = i32(14);
  return s;
}

page_settings settings_of(const page& p) {
  page_settings s;
  s.kind = kind_code(p.kind);
  // Text pages are measured in cells and the others in pixels, so an 80×25 text page records 80
  // and 25, not 640 and 400.
  s.width = p.kind == page_kind::text ? p.columns : pixel_width(p);
  s.height = p.kind == page_kind::text ? p.rows : pixel_height(p);
  s.colour_bits = p.colour_bits;
  // The cell height doubles as the font number, which is why no separate number is kept on the
  // page.
  s.font = p.cell_height;
  s.foreground = p.foreground;
  s.background = p.background;
  s.cursor_row = p.cursor_row;
  s.cursor_column = p.cursor_column;
  s.cursor_visible = p.cursor_visible ? 1 : 0;
  s.cursor_first_scan_line = p.cursor_first_scan_line;
  s.cursor_last_scan_line = p.cursor_last_scan_line;
  s.view_top = p.view_top;
  s.view_bottom = p.view_bottom;
  s.new_line_held = p.new_line_held ? 1 : 0;
  return s;
}

std::int32_t check_settings(const page& p, const page_settings& s) {
  const page_settings now = settings_of(p);
  // Storage is never resized to suit a record, so a difference in kind, size or depth is refused.
  if (s.kind != now.kind || s.width != now.width || s.height != now.height ||
      s.colour_bits != now.colour_bits) {
    return illegal_function_call;
  }
  const std::int32_t font_height = font_height_for(p, s.font);
  if (font_height == 0) return illegal_function_call;
  // The grid the page will have with that font.
  const std::int32_t columns = p.columns;
  // The limits come from the new font, not the present one: on a page 200 pixels high that now has
  // 12 rows, a record naming font 8 may put the cursor on row 25. Columns do not change, as the
  // cell width stays the same.
  const std::int32_t rows =
      p.kind == page_kind::text ? p.rows : std::max(1, pixel_height(p) / font_height);
  const bool fits = colour_in_range(p, s.foreground, false) &&
                    colour_in_range(p, s.background, true) && s.cursor_row >= 1 &&
                    s.cursor_row <= rows && s.cursor_column >= 1 && s.cursor_column <= columns &&
                    flag_ok(s.cursor_visible) && scan_line_ok(s.cursor_first_scan_line) &&
                    scan_line_ok(s.cursor_last_scan_line) && s.view_top >= 1 &&
                    s.view_top <= s.view_bottom && s.view_bottom <= rows &&
                    flag_ok(s.new_line_held);
  return fits ? 0 : illegal_function_call;
}

std::int32_t apply_settings(page& p, const page_settings& s) {
  if (const std::int32_t error = check_settings(p, s)) return error;
  // Must come before the fields below: on a pixel page use_font clears the held new line and
  // limits cursor and view to the new grid, so running it last would lose a held new line from the
  // record.
  use_font(p, font_height_for(p, s.font));
  p.foreground = s.foreground;
  p.background = s.background;
  p.cursor_row = s.cursor_row;
  p.cursor_column = s.cursor_column;
  p.cursor_visible = s.cursor_visible == 1;
  p.cursor_first_scan_line = s.cursor_first_scan_line;
  p.cursor_last_scan_line = s.cursor_last_scan_line;
  p.view_top = s.view_top;
  p.view_bottom = s.view_bottom;
  p.new_line_held = s.new_line_held == 1;
  return 0;
}

}  // namespace screen
