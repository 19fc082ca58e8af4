// A page of the screen: plain data for a text page (cells), a page of palette indexes (the
// graphics modes) or a 32-bit image (pixels), with its own palette, font, colours, text cursor,
// text view and held new line. Needs pixel_buffer, index_buffer, font, palette.
// Pages live in the screen state; touch them only with the screen lock held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/screen/images.h"
#include "runtime/screen/index_buffer.h"
#include "runtime/screen/palette.h"
#include "runtime/screen/pixel_buffer.h"

namespace screen {

struct page {
  page_kind kind = page_kind::text;
  bool hardware = false;  // a hardware image: shown, never written
  // Indexed pages: 1, 2, 4 or 8 (2 to 256 colours); text pages 4 (16 colours); 32-bit pages 32.
  std::int32_t colour_bits = 4;

  // The text grid. On a pixel page: width div 8 columns and height div the font's height rows,
  // at least one each so that the cursor always has a cell (text beyond the pixels is clipped).
  std::int32_t columns = 80;
  std::int32_t rows = 25;
  std::int32_t cell_width = 8;
  std::int32_t cell_height = 16;  // also the number of its built-in font
  const std::uint8_t* font = nullptr;

  std::vector<std::uint16_t> cells;       // text pages: rows × columns, see text_cell()
  std::shared_ptr<index_buffer> indices;  // indexed pages; may be shared with frames
  std::shared_ptr<pixel_buffer> pixels;   // 32-bit pages; may be shared with frames
  colour_table palette{};                 // 0x00RRGGBB; text and indexed pages use it

  // Text and indexed pages: colour numbers (text: foreground 0-31, background 0-7; indexed:
  // below the colour count); 32-bit pages: 0xAARRGGBB.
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

// A text page of blank cells, 7 on 0, cursor hidden at 1,1, its last row outside the text view.
std::unique_ptr<page> make_text_page(std::int32_t columns, std::int32_t rows,
                                     std::int32_t font_height = 16);
// A 32-bit page over `pixels` (not null): 0xFFFFFFFF on 0xFF000000, 8×16 font, view = all rows.
std::unique_ptr<page> make_image_page(std::shared_ptr<pixel_buffer> pixels, bool hardware);
// A page of palette indexes over `indices` (not null) with `colour_bits` of colour: the highest
// colour up to 15 on colour 0. A mode's page keeps its last row outside the text view, as the
// text screen does; an image's view takes all rows.
std::unique_ptr<page> make_indexed_page(std::shared_ptr<index_buffer> indices,
                                        std::int32_t colour_bits, const colour_table& palette,
                                        std::int32_t font_height, bool last_row_in_view);

// Rows of the page that are whole text rows: a text page's rows, a pixel page's height div
// the font's height (0 for an image lower than one row).
std::int32_t full_text_rows(const page& p);

// The page's size in pixels as the display shows it.
std::int32_t pixel_width(const page& p);
std::int32_t pixel_height(const page& p);

// The page's storage as raw bytes: a text page's columns × rows × 2 (character, attribute), an
// indexed page's width × height × 1, a 32-bit page's width × height × 4 (blue, green, red, alpha).
std::size_t raw_pixel_bytes(const page& p);

// True when the page can hold `colour` as its foreground (or background): a text page's stored
// numbers (0-31, background 0-7), an indexed page's numbers below its colour count, any value on
// a 32-bit page, which holds colours themselves.
bool colour_in_range(const page& p, std::uint32_t colour, bool background);

// The page takes the built-in font `font_height` pixels high: a pixel page's text grid follows,
// and its cursor and view are kept within the new grid. False (nothing changed) for a height
// without a font.
bool use_font(page& p, std::int32_t font_height);

}  // namespace screen
