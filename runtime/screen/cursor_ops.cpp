// locate_cursor: the write page's text cursor, its visibility and its shape.
#include <cstdint>
#include <mutex>

#include "platform/runtime.h"
#include "runtime/screen/screen_state.h"

namespace {

// Bits of `passed`: 3 means that only row and column were given, and the other arguments are then
// neither checked nor stored.
constexpr std::uint32_t row_given = 1, column_given = 2, visible_given = 4, first_given = 8,
                        last_given = 16;
constexpr std::int32_t scan_line_limit = 31;

bool scan_line_ok(std::int32_t line) { return line >= 0 && line <= scan_line_limit; }

}  // namespace

// All or nothing: each given argument is checked before the first one is stored, so a refused call
// leaves the page as it was.
void locate_cursor(std::int32_t row, std::int32_t column, std::int32_t visible,
                   std::int32_t first_scan_line, std::int32_t last_scan_line,
                   std::uint32_t passed) {
  if (pending_error.load() != 0) return;
  bool refused = false;
  {
    auto& s = screen::current();
    std::lock_guard lock(s.mutex);
    screen::page& p = *s.write;
    // The screen's last row may be reached even when it lies outside the text view.
    const bool row_ok = (row >= p.view_top && row <= p.view_bottom) || row == p.rows;
    // With a text view of rows 5 to 10 on a 25-row page, rows 5 to 10 and 25 pass, while 4 and 11
    // to 24 are refused.
    refused = ((passed & row_given) && !row_ok) ||
              ((passed & column_given) && (column < 1 || column > p.columns)) ||
              ((passed & visible_given) && visible != 0 && visible != 1) ||
              ((passed & first_given) && !scan_line_ok(first_scan_line)) ||
              ((passed & last_given) && !scan_line_ok(last_scan_line));
    if (!refused) {
      const bool was_visible = p.cursor_visible;
      const std::int32_t old_row = p.cursor_row, old_column = p.cursor_column;
      if (passed & row_given) p.cursor_row = row;
      if (passed & column_given) p.cursor_column = column;
      if (passed & visible_given) p.cursor_visible = visible == 1;
      if (passed & first_given) p.cursor_first_scan_line = first_scan_line;
      if (passed & last_given) p.cursor_last_scan_line = last_scan_line;
      // Cleared by every accepted call, even one that leaves the cursor where it was.
      p.new_line_held = false;
      const bool moved = old_row != p.cursor_row || old_column != p.cursor_column;
      const bool shape = (passed & (first_given | last_given)) != 0;
      // Moving or reshaping a hidden cursor changes nothing on screen, so it wakes no redraw;
      // showing or hiding it does. Scan lines count as a change whenever they are given, even with
      // their old values.
      if (was_visible != p.cursor_visible || (p.cursor_visible && (moved || shape))) {
        screen::mark_changed(s, p);
      }
    }
  }
  // Raised once the block above has released the screen lock.
  if (refused) raise_error(5);
}
