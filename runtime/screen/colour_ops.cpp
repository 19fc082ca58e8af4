// set_colors: the write page's current colours.
#include <cstdint>
#include <mutex>

#include "platform/runtime.h"
#include "runtime/screen/screen_state.h"

namespace {

constexpr std::uint32_t foreground_given = 1, background_given = 2, border_given = 4;
constexpr std::uint32_t text_foreground_limit = 31;  // 16-31 blink
constexpr std::uint32_t text_background_limit = 15;  // only the low three bits are kept

}  // namespace

void set_colors(std::uint32_t foreground, std::uint32_t background, std::int32_t /*border*/,
                std::uint32_t passed) {
  if (pending_error.load() != 0) return;
  bool refused = false;
  {
    auto& s = screen::current();
    std::lock_guard lock(s.mutex);
    screen::page& p = *s.write;
    switch (p.kind) {
      case screen::page_kind::text:
        // A border has nothing to colour here and is ignored.
        refused = ((passed & foreground_given) && foreground > text_foreground_limit) ||
                  ((passed & background_given) && background > text_background_limit);
        break;
      case screen::page_kind::indexed:
        // Colour numbers of the page's palette; the graphics modes have no border to colour.
        refused = ((passed & foreground_given) && !screen::colour_in_range(p, foreground, false)) ||
                  ((passed & background_given) && !screen::colour_in_range(p, background, true)) ||
                  (passed & border_given) != 0;
        break;
      case screen::page_kind::rgba32:
        // The value is the colour itself; a border makes no sense there.
        refused = (passed & border_given) != 0;
        break;
    }
    if (!refused) {
      if (passed & foreground_given) p.foreground = foreground;
      if (passed & background_given) {
        p.background = p.kind == screen::page_kind::text ? background & 0x07 : background;
      }
    }
  }
  if (refused) raise_error(5);
}
