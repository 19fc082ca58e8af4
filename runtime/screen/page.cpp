/*
 * Builds the three kinds of page and answers questions about their size, storage and colour range.
 * The makers set a page's cell size first, because the grid of a pixel page is divided out of it,
 * and a later font change goes through the same helper. For pixel pages the size queries read the
 * block rather than the grid, so pixels beyond the last whole cell still count. Nothing here takes
 * a lock; the caller must already hold it for a page of the screen.
 */
#include "runtime/screen/page.h"

#include <algorithm>
#include <utility>

#include "runtime/screen/font.h"
#include "runtime/screen/modes.h"

namespace screen {
namespace {

constexpr std::uint32_t text_foreground_limit = 31;  // 16-31 blink
constexpr std::uint32_t text_background_limit = 7;   // as stored

// A pixel page's grid for its size and font.
void grid_from_pixels(page& p, std::int32_t width, std::int32_t height) {
  // Division drops a partial cell: 320×200 pixels with 8×16 cells give 40 columns and 12 rows,
  // leaving the lowest 8 pixel rows outside the grid.
  p.columns = std::max(1, width / p.cell_width);
  p.rows = std::max(1, height / p.cell_height);
}

}  // namespace

std::unique_ptr<page> make_text_page(std::int32_t columns, std::int32_t rows,
                                     std::int32_t font_height) {
  auto p = std::make_unique<page>();
  p->kind = page_kind::text;
  p->colour_bits = 4;
  p->columns = columns;
  p->rows = rows;
  p->cell_height = font_height;
  p->font = font_for_height(p->cell_height);
  p->palette = palette_of(*find_mode(0));
  p->foreground = 7;
  p->background = 0;
  p->view_top = 1;
  // 25 rows give a view of 1 to 24; a page of one row keeps that row, as the view would otherwise
  // be empty.
  p->view_bottom = rows > 1 ? rows - 1 : rows;  // the last row lies outside the view
  p->cells.assign(static_cast<std::size_t>(columns) * rows,
                  text_cell(' ', text_attribute(p->foreground, p->background)));
  return p;
}

std::unique_ptr<page> make_image_page(std::shared_ptr<pixel_buffer> pixels, bool hardware) {
  auto p = std::make_unique<page>();
  p->kind = page_kind::rgba32;
  p->hardware = hardware;
  p->colour_bits = 32;
  p->font = font_for_height(p->cell_height);
  p->palette = palette_of(*find_mode(0));
  // The size is read here, before the pointer is moved into the page below.
  grid_from_pixels(*p, pixels->width, pixels->height);
  p->foreground = 0xFFFFFFFF;
  p->background = 0xFF000000;
  p->view_top = 1;
  p->view_bottom = p->rows;
  p->pixels = std::move(pixels);
  return p;
}

std::unique_ptr<page> make_indexed_page(std::shared_ptr<index_buffer> indices,
                                        std::int32_t colour_bits, const colour_table& palette,
                                        std::int32_t font_height, bool last_row_in_view) {
  auto p = std::make_unique<page>();
  p->kind = page_kind::indexed;
  p->colour_bits = colour_bits;
  p->cell_height = font_height;
  p->font = font_for_height(font_height);
  p->palette = palette;
  grid_from_pixels(*p, indices->width, indices->height);
  // One bit of colour gives foreground 1, two bits give 3, and 8 bits stop at 15 rather than 255.
  p->foreground = std::min<std::uint32_t>(colour_count(colour_bits) - 1, 15);
  p->background = 0;
  p->view_top = 1;
  p->view_bottom = last_row_in_view || p->rows == 1 ? p->rows : p->rows - 1;
  p->indices = std::move(indices);
  return p;
}

std::int32_t full_text_rows(const page& p) {
  if (p.kind == page_kind::text) return p.rows;
  // Divides afresh instead of using the grid, whose minimum of one row would hide a too low image:
  // 10 pixel rows with a 16-high font give 0 here, but the grid has 1.
  return pixel_height(p) / p.cell_height;
}

std::int32_t pixel_width(const page& p) {
  switch (p.kind) {
    case page_kind::text: return p.columns * p.cell_width;
    case page_kind::indexed: return p.indices ? p.indices->width : 0;
    case page_kind::rgba32: return p.pixels ? p.pixels->width : 0;
  }
  return 0;
}

std::int32_t pixel_height(const page& p) {
  switch (p.kind) {
    case page_kind::text: return p.rows * p.cell_height;
    case page_kind::indexed: return p.indices ? p.indices->height : 0;
    case page_kind::rgba32: return p.pixels ? p.pixels->height : 0;
  }
  return 0;
}

std::size_t raw_pixel_bytes(const page& p) {
  switch (p.kind) {
    // Each cell is 16 bits, so 80×25 cells make 4000 bytes.
    case page_kind::text: return p.cells.size() * 2;
    case page_kind::indexed: return p.indices ? p.indices->pixel_count() : 0;
    case page_kind::rgba32: return p.pixels ? p.pixels->pixel_count() * 4 : 0;
  }
  return 0;
}

bool colour_in_range(const page& p, std::uint32_t colour, bool background) {
  switch (p.kind) {
    case page_kind::text:
      return colour <= (background ? text_background_limit : text_foreground_limit);
    case page_kind::indexed: return colour < colour_count(p.colour_bits);
    case page_kind::rgba32: return true;
  }
  return false;
}

bool use_font(page& p, std::int32_t font_height) {
  const std::uint8_t* font = font_for_height(font_height);
  if (!font) return false;
  p.font = font;
  p.cell_height = font_height;
  if (p.kind == page_kind::text) return true;  // the cells stay; the page grows or shrinks
  // Needs the new cell height set above. A 200-high page going from font 8 to font 16 shrinks from
  // 25 rows to 12, so a view bottom of 24 becomes 12; going the other way, the view does not grow.
  grid_from_pixels(p, pixel_width(p), pixel_height(p));
  p.view_bottom = std::min(p.view_bottom, p.rows);
  // Limited by the view bottom just adjusted, which keeps top <= bottom.
  p.view_top = std::min(p.view_top, p.view_bottom);
  p.cursor_row = std::min(p.cursor_row, p.rows);
  p.cursor_column = std::min(p.cursor_column, p.columns);
  p.new_line_held = false;
  return true;
}

}  // namespace screen
