// Read-only copies of a page for tests and the session: cells, colours, cursor, view, pixels.
// Needs screen state. Any thread; each call copies under the screen lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/screen/images.h"
#include "runtime/screen/pixel_buffer.h"

namespace screen {

struct page_view {
  page_kind kind = page_kind::text;
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::vector<std::uint16_t> cells;               // text pages: character | attribute << 8
  std::shared_ptr<const pixel_buffer> pixels;     // 32-bit pages (shared: writes copy first)
  std::uint32_t foreground = 0;
  std::uint32_t background = 0;
  std::int32_t cursor_row = 0;
  std::int32_t cursor_column = 0;
  bool cursor_visible = false;
  std::int32_t cursor_first_scan_line = 0;
  std::int32_t cursor_last_scan_line = 0;
  std::int32_t view_top = 0;
  std::int32_t view_bottom = 0;
  bool new_line_held = false;

  std::uint8_t character(std::int32_t row, std::int32_t column) const {
    return static_cast<std::uint8_t>(cell(row, column) & 0xFF);
  }
  std::uint8_t attribute(std::int32_t row, std::int32_t column) const {
    return static_cast<std::uint8_t>(cell(row, column) >> 8);
  }
  std::uint16_t cell(std::int32_t row, std::int32_t column) const {  // 1-based
    return cells.at(static_cast<std::size_t>(row - 1) * columns + (column - 1));
  }
};

page_view inspect_write_page();
page_view inspect_shown_page();
std::uint64_t change_counter();
bool image_in_use(image_handle handle);

}  // namespace screen
