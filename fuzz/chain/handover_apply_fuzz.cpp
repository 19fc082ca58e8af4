// Feeds arbitrary bytes through the hand-over reader and applies each record to a fresh start-up
// screen, as a chained start does; then checks that the screen holds together, that a frame of
// the page shown can be built, and that text can still be written on the page written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "platform/runtime.h"
#include "runtime/chain/apply_records.h"
#include "runtime/core/errors.h"
#include "runtime/display/build_frame.h"
#include "runtime/screen/closing_prompt.h"
#include "runtime/screen/display_source.h"
#include "runtime/screen/lifecycle.h"
#include "runtime/screen/screen_inspect.h"

namespace {

// Screens of up to 1 MB of frame: large enough for every mode, small enough for many runs.
constexpr std::size_t screen_limit = std::size_t{1} << 20;

void check(bool holds) {
  if (!holds) std::abort();
}

void write_lines() {
  string_descriptor text{};
  text.text = const_cast<char*>("Chargement ...\t\x1c\x1d\x1e\x1f\x0b");
  text.length = 20;
  text.flags = string_flag_read_only;
  for (int line = 0; line < 70; ++line) print_string(&text, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  screen::reset_for_tests();
  core::reset_errors_for_tests();
  chain::handover_reader in(std::span<const std::uint8_t>(data, size));
  in.read_folder();
  chain::apply_screen_state(in, screen_limit);

  const screen::screen_view s = screen::inspect_screen();
  check(s.page_count >= 1);
  check(s.write_page >= 0 && s.write_page < s.page_count);
  check(s.shown_page >= 0 && s.shown_page < s.page_count);

  const auto source = screen::take_display_source(0);
  check(source.has_value());
  const display::frame f = display::build_frame(*source);
  const screen::page_view shown = screen::inspect_shown_page();
  check(f.pixels != nullptr);
  check(f.width == shown.pixel_width && f.height == shown.pixel_height);

  core::reset_errors_for_tests();
  write_lines();
  screen::write_closing_prompt();
  return 0;
}
