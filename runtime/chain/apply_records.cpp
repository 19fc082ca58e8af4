/*
 * Dispatches each record by its type to one screen change. The loop in apply_screen_state
 * alternates reading and applying, because the reader asks the screen for a page's byte count and
 * that answer depends on the changes already made. The first nonzero result ends the loop and
 * becomes the caller's error.
 */
#include "runtime/chain/apply_records.h"

#include <optional>
#include <span>
#include <variant>

#include "runtime/screen/page_loading.h"
#include "runtime/screen/page_record.h"
#include "runtime/screen/screen_changes.h"

namespace chain {

namespace {

constexpr std::int32_t illegal_function_call = 5;
// load_page takes the settings as a fixed-extent span, so the file's record and the screen's must
// have the same size.
static_assert(page_record_size == screen::page_record_bytes);

struct apply {
  std::size_t screen_byte_limit;

  std::int32_t operator()(const screen_mode_choice& r) const {
    if (r.mode == 0) return 0;  // keeps the current screen
    // No text size is passed here; one that follows in the file comes as its own record.
    return screen::change_mode(r.mode, {});
  }
  std::int32_t operator()(const text_size& r) const {
    return screen::change_text_size(r.columns, r.rows);
  }
  std::int32_t operator()(const new_image& r) const {
    return screen::show_new_image(r.kind, r.width, r.height, screen_byte_limit);
  }
  std::int32_t operator()(const font_choice& r) const {
    return screen::change_write_page_font(r.number);
  }
  std::int32_t operator()(const page_contents& r) const {
    return screen::load_page(r.page, r.pixels,
                             std::span<const std::uint8_t, page_record_size>(r.settings));
  }
  std::int32_t operator()(const shown_pages& r) const {
    return screen::choose_pages({r.active, r.visual});
  }
  std::int32_t operator()(const palette_colours& r) const {
    return screen::change_palette(0, r.colours);
  }
};

}  // namespace

std::int32_t apply_record(const screen_record& record, std::size_t screen_byte_limit) {
  return std::visit(apply{screen_byte_limit}, record);
}

std::int32_t apply_screen_state(handover_reader& in, std::size_t screen_byte_limit) {
  while (std::optional<screen_record> record = in.next_record(&screen::page_raw_bytes)) {
    // Returning here leaves the reader's end at not_yet, as the rest of the run stays unread.
    if (const std::int32_t error = apply_record(*record, screen_byte_limit)) return error;
  }
  // A page record that named a page the screen lacks asked for a change that cannot be made.
  return in.end() == parse_end::unknown_page ? illegal_function_call : 0;
}

}  // namespace chain
