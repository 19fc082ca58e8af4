/*
 * Gives the display thread a snapshot of the page shown, but only if the change counter has moved.
 * Text cells are copied by value, while pixel pages hand over a shared buffer, which keeps the
 * time under the lock short.
 */
#include "runtime/screen/display_source.h"

#include <algorithm>
#include <mutex>

#include "runtime/screen/screen_state.h"

namespace screen {

std::optional<display_source> take_display_source(std::uint64_t seen) {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  if (s.change_counter == seen) return std::nullopt;
  display_source source;
  // Read under the same lock as the content, so passing it back as `seen` yields nothing until the
  // next change.
  source.change_counter = s.change_counter;
  const page& p = *s.shown;
  if (p.kind == page_kind::text) {
    text_snapshot text;
    text.columns = p.columns;
    text.rows = p.rows;
    text.cell_width = p.cell_width;
    text.cell_height = p.cell_height;
    text.cells = p.cells;
    // Text uses only the first 16 entries of the page's larger palette.
    std::copy_n(p.palette.begin(), text.palette.size(), text.palette.begin());
    text.font = p.font;
    text.cursor_visible = p.cursor_visible;
    text.cursor_row = p.cursor_row;
    text.cursor_column = p.cursor_column;
    source.content = std::move(text);
  } else if (p.kind == page_kind::indexed) {
    indexed_snapshot indexed;
    indexed.pixels = p.indices;  // shared, like a 32-bit page's pixels
    indexed.palette = p.palette;
    indexed.colour_bits = p.colour_bits;
    source.content = std::move(indexed);
  } else {
    // Shared, not copied: the page copies its pixels before it next writes them.
    source.content = std::shared_ptr<const pixel_buffer>(p.pixels);
  }
  return source;
}

}  // namespace screen
