// A page of the screen: plain data for a text page (cells) or a 32-bit image (pixels), with its
// own colours, text cursor, text view and held new line. Needs pixel_buffer, font, palette.
// Pages live in the screen state; touch them only with the screen lock held.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/screen/images.h"
#include "runtime/screen/pixel_buffer.h"

namespace screen {

struct page {
  page_kind kind = page_kind::text;
  bool hardware = false;  // a hardware image: shown, never written

  // The text grid. On a 32-bit page: width div 8 columns and height div 16 rows, at least one
  // each so that the cursor always has a cell (text beyond the pixels is clipped).
  std::int32_t columns = 80;
  std::int32_t rows = 25;
  std::int32_t cell_width = 8;
  std::int32_t cell_height = 16;
  const std::uint8_t* font = nullptr;

  std::vector<std::uint16_t> cells;      // text pages: rows × columns, see text_cell()
  std::shared_ptr<pixel_buffer> pixels;  // 32-bit pages; may be shared with frames
  std::array<std::uint32_t, 16> palette{};

  // Text pages: colour numbers (foreground 0-31, background 0-7); 32-bit pages: 0xAARRGGBB.
  std::uint32_t foreground = 7;
  std::uint32_t background = 0;

  std::int32_t cursor_row = 1;  // 1-based
  std::int32_t cursor_column = 1;
  bool cursor_visible = false;
  std::int32_t cursor_first_scan_line = 14;
  std::int32_t cursor_last_scan_line = 15;

  std::int32_t view_top = 1;  // the rows text output scrolls within, inclusive
  std::int32_t view_bottom = 24;
  bool new_line_held = false;  // a print ended in the last column; the new line comes later
};

// The start-up text page: 80×25 blank cells, 7 on 0, cursor hidden at 1,1, view rows 1-24.
std::unique_ptr<page> make_text_page(std::int32_t columns, std::int32_t rows);
// A 32-bit page over `pixels` (not null): 0xFFFFFFFF on 0xFF000000, 8×16 font, view = all rows.
std::unique_ptr<page> make_image_page(std::shared_ptr<pixel_buffer> pixels, bool hardware);

// Rows of the page that are whole text rows: a text page's rows, a 32-bit page's height div
// the font's height (0 for an image lower than one row).
std::int32_t full_text_rows(const page& p);

}  // namespace screen
