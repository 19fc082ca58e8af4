#include "runtime/screen/screen_inspect.h"

#include <mutex>

#include "runtime/screen/screen_state.h"

namespace screen {
namespace {

page_view view_of(const page& p) {
  page_view v;
  v.kind = p.kind;
  v.columns = p.columns;
  v.rows = p.rows;
  v.cells = p.cells;
  v.pixels = p.pixels;
  v.foreground = p.foreground;
  v.background = p.background;
  v.cursor_row = p.cursor_row;
  v.cursor_column = p.cursor_column;
  v.cursor_visible = p.cursor_visible;
  v.cursor_first_scan_line = p.cursor_first_scan_line;
  v.cursor_last_scan_line = p.cursor_last_scan_line;
  v.view_top = p.view_top;
  v.view_bottom = p.view_bottom;
  v.new_line_held = p.new_line_held;
  return v;
}

}  // namespace

page_view inspect_write_page() {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  return view_of(*s.write);
}

page_view inspect_shown_page() {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  return view_of(*s.shown);
}

std::uint64_t change_counter() {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  return s.change_counter;
}

bool image_in_use(image_handle handle) {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  return image_named(s, handle) != nullptr;
}

}  // namespace screen
