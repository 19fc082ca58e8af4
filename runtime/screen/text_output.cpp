/*
 * Turns bytes into character cells or glyph pixels at a page's cursor, and scrolls and clears its
 * rows. write_text sends control bytes to obey, which moves the cursor or clears, and other bytes
 * to write_cell, after which the cursor steps on. A byte in the last column sets new_line_held
 * instead of moving the cursor, and later output decides whether that new line happens, merges
 * with another or is dropped. Text rows and columns count from 1. Functions that take the state
 * need the screen lock held, and return an error number when pixel memory cannot be had.
 */
#include "runtime/screen/text_output.h"

#include <algorithm>

#include "runtime/screen/palette.h"
#include "runtime/screen/pixel_writer.h"

namespace screen {
namespace {

constexpr std::int32_t out_of_memory = 257;

enum control_byte : std::uint8_t {
  bell = 7,
  tab = 9,
  line_feed = 10,
  home = 11,
  form_feed = 12,
  carriage_return = 13,
  cursor_right = 28,
  cursor_left = 29,
  cursor_up = 30,
  cursor_down = 31,
};

// Codes outside these ranges, such as 8 and 14 to 27, are drawn as characters.
bool is_control(std::uint8_t byte) {
  return byte == bell || (byte >= tab && byte <= carriage_return) ||
         (byte >= cursor_right && byte <= cursor_down);
}

void cursor_moved(state& s, const page& p) {
  if (p.cursor_visible) mark_changed(s, p);
}

std::uint16_t blank_cell(const page& p, std::uint32_t background) {
  return text_cell(' ', text_attribute(p.foreground, background));
}

// Runs `op` on the writable pixels of a pixel page, handing it the buffer and a function that
// turns a page colour into a value of that buffer (a colour number of an indexed page is its
// byte; a 32-bit page's colour is the pixel value).
template <typename Op>
std::int32_t with_pixels(page& p, Op&& op) {
  if (p.kind == page_kind::indexed) {
    index_buffer* indices = writable_indices(p);
    if (!indices) return out_of_memory;
    op(*indices, [](std::uint32_t colour) { return static_cast<std::uint8_t>(colour); });
  } else {
    pixel_buffer* pixels = writable_pixels(p);
    if (!pixels) return out_of_memory;
    op(*pixels, [](std::uint32_t colour) { return colour; });
  }
  return 0;
}

std::int32_t write_cell(state& s, page& p, std::uint8_t byte) {
  if (p.kind == page_kind::text) {
    const std::size_t index =
        static_cast<std::size_t>(p.cursor_row - 1) * p.columns + (p.cursor_column - 1);
    p.cells[index] = text_cell(byte, text_attribute(p.foreground, p.background));
  } else {
    // Glyphs lie one after another, a byte per pixel row: with 16 rows, byte 65 starts at offset
    // 1040.
    const std::uint8_t* glyph = p.font ? p.font + byte * p.cell_height : nullptr;
    const std::int32_t error = with_pixels(p, [&](auto& pixels, auto as_value) {
      draw_glyph(pixels, (p.cursor_column - 1) * p.cell_width, (p.cursor_row - 1) * p.cell_height,
                 glyph, p.cell_height, as_value(p.foreground), as_value(p.background));
    });
    if (error) return error;
  }
  mark_changed(s, p);
  return 0;
}

std::int32_t scroll_view(state& s, page& p) {
  if (p.kind == page_kind::text) {
    const auto row_start = [&](std::int32_t row) {
      return p.cells.begin() + static_cast<std::ptrdiff_t>(row - 1) * p.columns;
    };
    // The target starts before the source, so a forward copy works although they overlap. With a
    // view of rows 3 to 25, rows 4 to 25 land on 3 to 24 and row 25 is blanked.
    std::copy(row_start(p.view_top + 1), row_start(p.view_bottom + 1), row_start(p.view_top));
    std::fill(row_start(p.view_bottom), row_start(p.view_bottom + 1),
              blank_cell(p, p.background));
  } else {
    const std::int32_t error = with_pixels(p, [&](auto& pixels, auto as_value) {
      move_pixel_rows_up(pixels, (p.view_top - 1) * p.cell_height, p.view_bottom * p.cell_height,
                         p.cell_height);
      fill_pixel_rows(pixels, (p.view_bottom - 1) * p.cell_height, p.view_bottom * p.cell_height,
                      as_value(p.background));
    });
    if (error) return error;
  }
  mark_changed(s, p);
  return 0;
}

// A new line held from the last output happens now, before anything else is written.
std::int32_t resolve_held(state& s, page& p) {
  if (!p.new_line_held) return 0;
  p.new_line_held = false;
  return new_line(s, p);
}

std::int32_t obey(state& s, page& p, std::uint8_t byte) {
  switch (byte) {
    case bell:
      return 0;
    case tab: {
      if (const std::int32_t error = resolve_held(s, p)) return error;
      // Stops are 8 columns apart: columns 1 to 8 lead to 9, and 9 to 16 lead to 17. On 80
      // columns, 73 to 80 give 81, which becomes a new line.
      const std::int32_t stop = ((p.cursor_column - 1) / 8 + 1) * 8 + 1;
      if (stop > p.columns) return new_line(s, p);
      p.cursor_column = stop;
      break;
    }
    case line_feed:
    case carriage_return:
      // After a byte in the last column the held new line is this one.
      p.new_line_held = false;
      return new_line(s, p);
    case home:
      p.new_line_held = false;
      p.cursor_row = p.view_top;
      p.cursor_column = 1;
      break;
    case form_feed: {
      p.new_line_held = false;
      const std::int32_t error = clear_text_rows(s, p, p.view_top, p.view_bottom, p.background);
      if (error) return error;
      p.cursor_row = p.view_top;
      p.cursor_column = 1;
      break;
    }
    case cursor_right:
      // While a new line is held the cursor still stands in the last column, so dropping it here
      // gives one move to the next row, not two. In the view's last row the cursor stays put,
      // without scrolling.
      p.new_line_held = false;
      if (p.cursor_column < p.columns) {
        ++p.cursor_column;
      } else if (p.cursor_row < p.view_bottom) {
        ++p.cursor_row;
        p.cursor_column = 1;
      }
      break;
    case cursor_left:
      p.new_line_held = false;
      if (p.cursor_column > 1) {
        --p.cursor_column;
      } else if (p.cursor_row > p.view_top) {
        --p.cursor_row;
        p.cursor_column = p.columns;
      }
      break;
    case cursor_up:
      p.new_line_held = false;
      if (p.cursor_row > p.view_top) --p.cursor_row;
      break;
    case cursor_down:
      p.new_line_held = false;
      if (p.cursor_row < p.view_bottom) ++p.cursor_row;
      break;
    default:
      break;
  }
  cursor_moved(s, p);
  return 0;
}

}  // namespace

// On the view's last row the text scrolls and the cursor row stays. new_line_held is not touched,
// so callers settle it first; otherwise the next character would bring a second new line.
std::int32_t new_line(state& s, page& p) {
  p.cursor_column = 1;
  if (p.cursor_row + 1 > p.view_bottom) {
    if (const std::int32_t error = scroll_view(s, p)) return error;
    p.cursor_row = p.view_bottom;
  } else {
    ++p.cursor_row;
  }
  cursor_moved(s, p);
  return 0;
}

std::int32_t write_text(state& s, page& p, const std::uint8_t* bytes, std::size_t length,
                        bool end_line) {
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t byte = bytes[i];
    std::int32_t error = 0;
    if (is_control(byte)) {
      error = obey(s, p, byte);
    } else {
      error = resolve_held(s, p);
      if (!error) error = write_cell(s, p, byte);
      if (!error) {
        if (p.cursor_column < p.columns) {
          ++p.cursor_column;
          cursor_moved(s, p);
        } else {
          // Waiting in the last column means that 80 characters on an 80-column page and an end of
          // line move down one row, not two, and a full bottom row scrolls only when more output
          // needs it.
          p.new_line_held = true;
        }
      }
    }
    if (error) return error;
  }
  if (end_line) {
    // A new line held after the last column is the one that ends the line.
    p.new_line_held = false;
    return new_line(s, p);
  }
  return 0;
}

// False at column 1, where a new line would gain no room, and while one is held, since the next
// character starts a fresh row anyway. On 80 columns, 10 characters from column 71 end at 80 and
// fit; 11 end at 81 and wrap.
bool needs_wrap(const page& p, std::size_t length) {
  if (p.new_line_held || p.cursor_column == 1) return false;
  return static_cast<std::int64_t>(p.cursor_column) + static_cast<std::int64_t>(length) - 1 >
         p.columns;
}

// Rows first to last, both included, are clipped to the page; an empty range succeeds without a
// new frame. The cursor stays where it is.
std::int32_t clear_text_rows(state& s, page& p, std::int32_t first, std::int32_t last,
                             std::uint32_t background) {
  first = std::max(first, 1);
  last = std::min(last, p.rows);
  if (first > last) return 0;
  if (p.kind == page_kind::text) {
    std::fill(p.cells.begin() + static_cast<std::ptrdiff_t>(first - 1) * p.columns,
              p.cells.begin() + static_cast<std::ptrdiff_t>(last) * p.columns,
              blank_cell(p, background));
  } else {
    const std::int32_t error = with_pixels(p, [&](auto& pixels, auto as_value) {
      fill_pixel_rows(pixels, (first - 1) * p.cell_height, last * p.cell_height,
                      as_value(background));
    });
    if (error) return error;
  }
  mark_changed(s, p);
  return 0;
}

// A refused view leaves the page as it was. An accepted one drops a held new line, which belonged
// to the old cursor position.
bool set_text_view(page& p, std::int32_t top, std::int32_t bottom) {
  if (top < 1 || bottom < top || bottom > full_text_rows(p)) return false;
  p.view_top = top;
  p.view_bottom = bottom;
  p.cursor_row = top;
  p.cursor_column = 1;
  p.new_line_held = false;
  return true;
}

std::int32_t clear_whole_page(state& s, page& p, std::uint32_t background) {
  if (p.kind == page_kind::text) return clear_text_rows(s, p, 1, p.rows, background);
  const std::int32_t error = with_pixels(p, [&](auto& pixels, auto as_value) {
    // Fills by buffer height, not by text rows, so pixel rows left over below the last whole text
    // row are cleared too.
    fill_pixel_rows(pixels, 0, pixels.height, as_value(background));
  });
  if (error) return error;
  mark_changed(s, p);
  return 0;
}

}  // namespace screen
