// Read-only copies of a page for tests and the session: cells, colours, cursor, view, pixels,
// palette and font; and which mode and pages make the screen.
// Needs screen state. Any thread; each call copies under the screen lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/screen/images.h"
#include "runtime/screen/index_buffer.h"
#include "runtime/screen/palette.h"
#include "runtime/screen/pixel_buffer.h"

namespace screen {

struct page_view {
  page_kind kind = page_kind::text;
  std::int32_t colour_bits = 0;
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::int32_t cell_height = 0;                   // the height (and number) of its font
  std::int32_t pixel_width = 0;
  std::int32_t pixel_height = 0;
  std::vector<std::uint16_t> cells;               // text pages: character | attribute << 8
  std::shared_ptr<const index_buffer> indices;    // indexed pages (shared: writes copy first)
  std::shared_ptr<const pixel_buffer> pixels;     // 32-bit pages (shared: writes copy first)
  colour_table palette{};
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

// The screen as a whole: its mode (-1 while an image is the screen), its pages, and which of
// them is written and which shown (0-based).
struct screen_view {
  std::int32_t mode = 0;
  std::int32_t page_count = 0;
  std::int32_t write_page = 0;
  std::int32_t shown_page = 0;
};

page_view inspect_write_page();
page_view inspect_shown_page();
page_view inspect_page(std::int32_t number);  // a page of the screen; throws when it has none
screen_view inspect_screen();
std::uint64_t change_counter();
bool image_in_use(image_handle handle);

}  // namespace screen
