/*
 * Gathers a whole file into one value. The folder is read first because the reader yields no
 * record before that; each record then goes to its own field, and the reason for stopping is taken
 * last.
 */
#include "runtime/chain/handover_parser.h"

#include <utility>
#include <variant>

#include "runtime/chain/handover_reader.h"

namespace chain {

namespace {

// Puts one record where the gathered records keep its kind.
struct gather {
  screen_records& into;
  void operator()(const screen_mode_choice& r) { into.screen_mode = r.mode; }
  void operator()(const text_size& r) { into.size = r; }
  void operator()(const new_image& r) { into.image = r; }
  void operator()(const font_choice& r) { into.font = r.number; }
  // Takes a non-const reference so that the pixel buffer is moved, not copied.
  void operator()(page_contents& r) { into.pages.push_back(std::move(r)); }
  void operator()(const shown_pages& r) { into.pages_shown = r; }
  void operator()(const palette_colours& r) { into.palette = r.colours; }
};

}  // namespace

handover parse_handover(std::span<const std::uint8_t> bytes, const page_size_query& page_size) {
  handover result;
  handover_reader in(bytes);
  result.folder = in.read_folder();
  // Captures the result by reference, so each query sees the records gathered so far; without a
  // query, every page is unknown.
  const page_size_now size_now = [&](std::int32_t page) -> std::optional<std::size_t> {
    return page_size ? page_size(page, result.records) : std::nullopt;
  };
  while (std::optional<screen_record> record = in.next_record(size_now)) {
    std::visit(gather{result.records}, *record);
  }
  result.end = in.end();
  return result;
}

}  // namespace chain
