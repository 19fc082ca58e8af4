/*
 * Takes snapshots of the screen's state for callers that must not hold on to live pages. Each
 * public function locks the screen, reads what it needs and returns it by value, so a result stays
 * as it was while the program goes on drawing. Two separate calls may see different moments,
 * because the lock is released between them.
 */
#include "runtime/screen/screen_inspect.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>

#include "runtime/screen/screen_state.h"

namespace screen {
namespace {

page_view view_of(const page& p) {
  page_view v;
  v.kind = p.kind;
  v.colour_bits = p.colour_bits;
  v.columns = p.columns;
  v.rows = p.rows;
  v.cell_height = p.cell_height;
  v.pixel_width = pixel_width(p);
  v.pixel_height = pixel_height(p);
  v.cells = p.cells;
  // Only the pointer is copied here, which keeps the time under the lock short even for a large
  // page. The page's next write finds the buffer shared and works on a copy, so the view keeps the
  // old pixels.
  v.indices = p.indices;
  v.pixels = p.pixels;
  v.palette = p.palette;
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

page_view inspect_page(std::int32_t number) {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  if (number < 0 || static_cast<std::size_t>(number) >= s.pages.size()) {
    throw std::out_of_range("screen: no page " + std::to_string(number));
  }
  return view_of(*s.pages[static_cast<std::size_t>(number)]);
}

screen_view inspect_screen() {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  screen_view v;
  v.mode = s.mode;
  v.page_count = static_cast<std::int32_t>(s.pages.size());
  // The position in s.pages is the page number, so the third page gives 2.
  const auto index_of = [&](const page* p) {
    return static_cast<std::int32_t>(std::find(s.pages.begin(), s.pages.end(), p) - s.pages.begin());
  };
  v.write_page = index_of(s.write);
  v.shown_page = index_of(s.shown);
  return v;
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
