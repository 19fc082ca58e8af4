// clear_screen: blanking the write page, or its text view.
#include <cstdint>
#include <mutex>

#include "platform/runtime.h"
#include "runtime/screen/screen_state.h"
#include "runtime/screen/text_output.h"

namespace {

constexpr std::uint32_t method_given = 1, fill_given = 2;
enum clear_method : std::int32_t { whole_page = 0, graphics_area = 1, text_view = 2 };
constexpr std::uint32_t text_fill_limit = 15;  // a background colour; low three bits kept

}  // namespace

void clear_screen(std::int32_t method, std::uint32_t fill_colour, std::uint32_t passed) {
  if (pending_error.load() != 0) return;
  std::int32_t error = 0;
  {
    auto& s = screen::current();
    std::lock_guard lock(s.mutex);
    screen::page& p = *s.write;
    const bool text = p.kind == screen::page_kind::text;
    if ((passed & method_given) && (method < whole_page || method > text_view)) error = 5;
    if ((passed & fill_given) && text && fill_colour > text_fill_limit) error = 5;
    if ((passed & fill_given) && p.kind == screen::page_kind::indexed &&
        !screen::colour_in_range(p, fill_colour, true)) {
      error = 5;
    }
    if (!error) {
      const std::uint32_t fill = (passed & fill_given) ? fill_colour : p.background;
      if (!(passed & method_given)) {
        // A text page keeps the rows between its view and its last row; a pixel page has
        // nothing to keep.
        error = text ? screen::clear_text_rows(s, p, p.view_top, p.view_bottom, fill)
                     : screen::clear_whole_page(s, p, fill);
        if (!error && text && p.view_bottom < p.rows) {
          error = screen::clear_text_rows(s, p, p.rows, p.rows, fill);
        }
      } else if (method == text_view) {
        error = screen::clear_text_rows(s, p, p.view_top, p.view_bottom, fill);
      } else {
        // No graphics viewports exist yet, so the graphics area is the whole page.
        error = screen::clear_whole_page(s, p, fill);
      }
      if (!error) {
        p.cursor_row = p.view_top;
        p.cursor_column = 1;
        p.new_line_held = false;
        if (p.cursor_visible) screen::mark_changed(s, p);
      }
    }
  }
  if (error) raise_error(error);
}
