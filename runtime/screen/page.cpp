#include "runtime/screen/page.h"

#include <algorithm>
#include <utility>

#include "runtime/screen/font.h"
#include "runtime/screen/palette.h"

namespace screen {

std::unique_ptr<page> make_text_page(std::int32_t columns, std::int32_t rows) {
  auto p = std::make_unique<page>();
  p->kind = page_kind::text;
  p->columns = columns;
  p->rows = rows;
  p->font = font_for_height(p->cell_height);
  p->palette = text_palette;
  p->foreground = 7;
  p->background = 0;
  p->view_top = 1;
  p->view_bottom = rows > 1 ? rows - 1 : rows;  // the last row lies outside the view
  p->cells.assign(static_cast<std::size_t>(columns) * rows,
                  text_cell(' ', text_attribute(p->foreground, p->background)));
  return p;
}

std::unique_ptr<page> make_image_page(std::shared_ptr<pixel_buffer> pixels, bool hardware) {
  auto p = std::make_unique<page>();
  p->kind = page_kind::rgba32;
  p->hardware = hardware;
  p->font = font_for_height(p->cell_height);
  p->palette = text_palette;
  p->columns = std::max(1, pixels->width / p->cell_width);
  p->rows = std::max(1, pixels->height / p->cell_height);
  p->foreground = 0xFFFFFFFF;
  p->background = 0xFF000000;
  p->view_top = 1;
  p->view_bottom = p->rows;
  p->pixels = std::move(pixels);
  return p;
}

std::int32_t full_text_rows(const page& p) {
  if (p.kind == page_kind::text) return p.rows;
  return p.pixels ? p.pixels->height / p.cell_height : 0;
}

}  // namespace screen
