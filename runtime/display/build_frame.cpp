/*
 * Draws one display source into a frame, choosing the path by the kind of content it holds.
 * Palette indexes go through a lookup table, a finished 32-bit page is shared, and text is drawn
 * cell by cell with the cursor on top. The sizes and pointers are checked before a buffer is
 * allocated, and a failure at either step returns an empty frame. The drawing helpers rely on
 * those checks and index without repeating them. No state is kept between calls.
 */
#include "runtime/display/build_frame.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <variant>
#include <vector>

namespace display {
namespace {

// Or-ed into palette entries, so the top byte becomes 0xFF whatever it held: 0x00AA5500 turns into
// 0xFFAA5500.
constexpr std::uint32_t opaque = 0xFF000000u;

using palette_colours = std::array<std::uint32_t, 16>;

// Bits 0-3 foreground, 4-6 background; bit 7 (blink) is drawn steadily.
constexpr std::uint8_t drawn_attribute(std::uint8_t attribute) { return attribute & 0x7F; }

// For one attribute, the four pixels of each half of a glyph row byte (bit 7 leftmost): a row of
// an 8-pixel cell is then two 16-byte copies. Built only for the attributes a frame uses.
class quad_tables {
 public:
  using quad = std::array<std::uint32_t, 4>;
  using table = std::array<quad, 16>;

  // Only a reference is kept, so the colours must outlive this object.
  explicit quad_tables(const palette_colours& colours) : colours_(colours) {}

  // Fills the table on the first request for an attribute. Attribute 0x9F is looked up as 0x1F:
  // foreground 15 on background 1. The returned reference stays good as long as this object, since
  // the tables do not move.
  const table& of(std::uint8_t attribute) {
    const std::uint8_t index = drawn_attribute(attribute);
    if (!built_[index]) {
      const std::uint32_t foreground = colours_[index & 0x0F];
      const std::uint32_t background = colours_[index >> 4];
      for (int half = 0; half < 16; ++half) {
        for (int x = 0; x < 4; ++x) {
          // Half 1010 in binary gives foreground, background, foreground, background from left to
          // right.
          tables_[index][half][x] = (half & (8 >> x)) ? foreground : background;
        }
      }
      built_[index] = true;
    }
    return tables_[index];
  }

 private:
  const palette_colours& colours_;
  std::array<bool, 128> built_{};
  // Left unset on construction, which spares clearing 32 KiB per frame; built_ tells which tables
  // may be read.
  std::array<table, 128> tables_;
};

// The precondition of the text drawing: positive sizes and at least one stored cell for each
// screen position. The product is taken in 64 bits, where two ints cannot overflow it.
bool drawable(const screen::text_snapshot& text) {
  if (!text.font) return false;
  if (text.columns <= 0 || text.rows <= 0 || text.cell_width <= 0 || text.cell_height <= 0) {
    return false;
  }
  const auto cells =
      static_cast<std::uint64_t>(text.columns) * static_cast<std::uint64_t>(text.rows);
  return text.cells.size() >= cells;
}

// The low byte of a cell is its character, and a glyph takes one byte per scan line: at height 16,
// character 65 starts at byte 1040.
const std::uint8_t* glyph_of(const screen::text_snapshot& text, std::uint16_t cell) {
  return text.font + static_cast<std::size_t>(cell & 0xFF) * text.cell_height;
}

// Cells 8 pixels wide, as every font of ours is: two table copies per glyph row.
void draw_eight_wide(const screen::text_snapshot& text, const palette_colours& colours,
                     screen::pixel_buffer& pixels) {
  quad_tables tables(colours);
  // Glyph and colours are looked up once per cell and then reused for all scan lines of the text
  // row.
  struct resolved {
    const std::uint8_t* glyph;
    const quad_tables::table* quads;
  };
  std::vector<resolved> row_cells(static_cast<std::size_t>(text.columns));
  for (int row = 0; row < text.rows; ++row) {
    const std::uint16_t* cells = text.cells.data() + static_cast<std::size_t>(row) * text.columns;
    for (int column = 0; column < text.columns; ++column) {
      row_cells[column] = {glyph_of(text, cells[column]), &tables.of(cells[column] >> 8)};
    }
    for (int line = 0; line < text.cell_height; ++line) {
      std::uint32_t* out = pixels.row(row * text.cell_height + line);
      for (const resolved& cell : row_cells) {
        const std::uint8_t bits = cell.glyph[line];
        // Glyph byte 0xC3 splits into 1100 and 0011: two foreground, four background and two
        // foreground pixels.
        std::memcpy(out, (*cell.quads)[bits >> 4].data(), sizeof(quad_tables::quad));
        std::memcpy(out + 4, (*cell.quads)[bits & 0x0F].data(), sizeof(quad_tables::quad));
        out += 8;
      }
    }
  }
}

// Any other cell width: pixel by pixel; columns beyond the font's eight are background.
void draw_any_width(const screen::text_snapshot& text, const palette_colours& colours,
                    screen::pixel_buffer& pixels) {
  // A cell 9 wide takes 8 pixels from the font and 1 of background; a cell 6 wide shows only the 6
  // leftmost bits.
  const int from_font = std::min(text.cell_width, 8);
  for (int row = 0; row < text.rows; ++row) {
    const std::uint16_t* cells = text.cells.data() + static_cast<std::size_t>(row) * text.columns;
    for (int line = 0; line < text.cell_height; ++line) {
      std::uint32_t* out = pixels.row(row * text.cell_height + line);
      for (int column = 0; column < text.columns; ++column) {
        const std::uint8_t attribute = drawn_attribute(cells[column] >> 8);
        const std::uint32_t foreground = colours[attribute & 0x0F];
        const std::uint32_t background = colours[attribute >> 4];
        const std::uint8_t bits = glyph_of(text, cells[column])[line];
        for (int x = 0; x < from_font; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
        std::fill(out + from_font, out + text.cell_width, background);
        out += text.cell_width;
      }
    }
  }
}

void draw_cursor(const screen::text_snapshot& text, const palette_colours& colours,
                 screen::pixel_buffer& pixels) {
  if (!text.cursor_visible) return;
  // Cursor positions count from 1. One outside the screen is not drawn, which also keeps the cell
  // index below in range.
  if (text.cursor_row < 1 || text.cursor_row > text.rows || text.cursor_column < 1 ||
      text.cursor_column > text.columns) {
    return;
  }
  const std::size_t index =
      static_cast<std::size_t>(text.cursor_row - 1) * text.columns + (text.cursor_column - 1);
  const std::uint32_t colour = colours[(text.cells[index] >> 8) & 0x0F];
  // In a cell only 1 pixel high the bar shrinks to that line instead of reaching into the row
  // above.
  const int lines = std::min(cursor_scan_lines, text.cell_height);
  const int top = text.cursor_row * text.cell_height - lines;
  const int left = (text.cursor_column - 1) * text.cell_width;
  for (int y = top; y < top + lines; ++y) {
    std::fill_n(pixels.row(y) + left, text.cell_width, colour);
  }
}

void draw_text(const screen::text_snapshot& text, screen::pixel_buffer& pixels) {
  palette_colours colours;
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = opaque | text.palette[i];
  if (text.cell_width == 8) {
    draw_eight_wide(text, colours, pixels);
  } else {
    draw_any_width(text, colours, pixels);
  }
  // Comes last, because drawing the cells would paint over it.
  draw_cursor(text, colours, pixels);
}

// Each byte's low colour bits pick an opaque palette colour. A whole row of pixels is looked up
// at a time through the 256-entry table, so the depth only changes the table.
void draw_indexed(const screen::indexed_snapshot& page, screen::pixel_buffer& pixels) {
  const int bits = std::clamp(page.colour_bits, 1, 8);
  // A depth of 4 gives mask 15, so byte 0x1F picks colour 15. The clamp treats a depth of 0 as 1
  // and one above 8 as 8, which keeps the mask within a byte.
  const std::uint32_t mask = (std::uint32_t{1} << bits) - 1;
  std::array<std::uint32_t, screen::palette_entries> lookup;
  for (std::size_t i = 0; i < lookup.size(); ++i) lookup[i] = opaque | page.palette[i & mask];
  const screen::index_buffer& in = *page.pixels;
  for (std::int32_t y = 0; y < in.height; ++y) {
    const std::uint8_t* from = in.row(y);
    std::uint32_t* to = pixels.row(y);
    for (std::int32_t x = 0; x < in.width; ++x) to[x] = lookup[from[x]];
  }
}

frame indexed_frame(const screen::indexed_snapshot& page) {
  frame result;
  if (!page.pixels || !page.pixels->data || page.pixels->width <= 0 || page.pixels->height <= 0) {
    return result;
  }
  std::shared_ptr<screen::pixel_buffer> pixels =
      screen::allocate_pixels(page.pixels->width, page.pixels->height);
  if (!pixels) return result;
  draw_indexed(page, *pixels);
  // The sizes are read before the pointer is moved out, as it is null afterwards.
  result.width = pixels->width;
  result.height = pixels->height;
  result.pixels = std::move(pixels);
  return result;
}

}  // namespace

frame build_frame(const screen::display_source& source) {
  if (const auto* indexed = std::get_if<screen::indexed_snapshot>(&source.content)) {
    return indexed_frame(*indexed);
  }
  frame result;
  if (const auto* page =
          std::get_if<std::shared_ptr<const screen::pixel_buffer>>(&source.content)) {
    const auto& pixels = *page;
    if (!pixels || !pixels->data || pixels->width <= 0 || pixels->height <= 0) return result;
    result.width = pixels->width;
    result.height = pixels->height;
    // The frame becomes a co-owner, so the page's pixels live at least as long as the frame.
    result.pixels = pixels;
    return result;
  }

  // The other two kinds have returned by now; std::get would throw if the content were not text.
  const auto& text = std::get<screen::text_snapshot>(source.content);
  if (!drawable(text)) return result;
  const auto width = static_cast<std::int64_t>(text.columns) * text.cell_width;
  const auto height = static_cast<std::int64_t>(text.rows) * text.cell_height;
  // The allocator takes 32-bit sizes: 300000000 columns of 8 pixels make 2400000000, which would
  // not survive the casts below.
  if (width > INT32_MAX || height > INT32_MAX) return result;
  std::shared_ptr<screen::pixel_buffer> pixels =
      screen::allocate_pixels(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  if (!pixels) return result;
  draw_text(text, *pixels);
  result.width = pixels->width;
  result.height = pixels->height;
  result.pixels = std::move(pixels);
  return result;
}

}  // namespace display
