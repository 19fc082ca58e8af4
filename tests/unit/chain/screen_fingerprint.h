// Test side: the whole screen as one line of text per page — mode, pages written and shown, each
// page's settings and digests of its palette and contents — so that two screens can be compared
// and a difference read in the failure message. Needs screen_inspect. Test thread only.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/screen/screen_inspect.h"

namespace chain_test {

inline std::uint64_t digest(const void* data, std::size_t size) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

inline std::string page_fingerprint(const screen::page_view& p) {
  std::uint64_t contents = 0;
  if (p.indices) contents = digest(p.indices->data.get(), p.indices->pixel_count());
  if (p.pixels) contents = digest(p.pixels->data.get(), p.pixels->pixel_count() * 4);
  if (!p.cells.empty()) contents = digest(p.cells.data(), p.cells.size() * 2);
  return "kind " + std::to_string(static_cast<int>(p.kind)) + " bits " +
         std::to_string(p.colour_bits) + " " + std::to_string(p.pixel_width) + "x" +
         std::to_string(p.pixel_height) + " grid " + std::to_string(p.columns) + "x" +
         std::to_string(p.rows) + " font " + std::to_string(p.cell_height) + " colours " +
         std::to_string(p.foreground) + "/" + std::to_string(p.background) + " cursor " +
         std::to_string(p.cursor_row) + "," + std::to_string(p.cursor_column) +
         (p.cursor_visible ? " shown " : " hidden ") + std::to_string(p.cursor_first_scan_line) +
         "-" + std::to_string(p.cursor_last_scan_line) + " view " + std::to_string(p.view_top) +
         "-" + std::to_string(p.view_bottom) + (p.new_line_held ? " held" : "") + " palette " +
         std::to_string(digest(p.palette.data(), p.palette.size() * 4)) + " contents " +
         std::to_string(contents);
}

inline std::string screen_fingerprint() {
  const screen::screen_view s = screen::inspect_screen();
  std::string out = "mode " + std::to_string(s.mode) + ", " + std::to_string(s.page_count) +
                    " pages, write " + std::to_string(s.write_page) + ", shown " +
                    std::to_string(s.shown_page) + "\n";
  for (std::int32_t i = 0; i < s.page_count; ++i) {
    out += "  page " + std::to_string(i) + ": " + page_fingerprint(screen::inspect_page(i)) + "\n";
  }
  return out;
}

}  // namespace chain_test
