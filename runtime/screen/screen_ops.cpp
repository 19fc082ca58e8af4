// set_screen: a screen mode, or an image of the table, becomes the screen; or other pages of it
// are written and shown.
#include <cstdint>
#include <optional>

#include "platform/runtime.h"
#include "runtime/screen/screen_changes.h"

namespace {

constexpr std::uint32_t mode_given = 1, active_given = 4, visual_given = 8;

screen::page_choice given_pages(std::int32_t active, std::int32_t visual, std::uint32_t passed) {
  screen::page_choice pages;
  if (passed & active_given) pages.active = active;
  if (passed & visual_given) pages.visual = visual;
  return pages;
}

}  // namespace

void set_screen(std::int32_t mode, std::int32_t /*colour_switch*/, std::int32_t active_page,
                std::int32_t visual_page, std::int32_t /*refresh*/, std::uint32_t passed) {
  if (pending_error.load() != 0) return;
  const screen::page_choice pages = given_pages(active_page, visual_page, passed);
  std::int32_t error = 0;
  if (!(passed & mode_given)) {
    error = screen::choose_pages(pages);
  } else if (mode < 0) {
    error = screen::show_image(mode, pages);
  } else {
    error = screen::change_mode(mode, pages);
  }
  if (error) raise_error(error);
}
