// set_screen: a screen mode, or an image of the table, becomes the screen.
#include <cstdint>
#include <mutex>

#include "platform/runtime.h"
#include "runtime/screen/screen_state.h"

namespace {

constexpr std::uint32_t mode_given = 1, active_given = 4, visual_given = 8;
constexpr std::int32_t invalid_handle = 258;

bool is_later_graphics_mode(std::int32_t mode) {
  return mode == 1 || mode == 2 || (mode >= 7 && mode <= 13);
}

// Given page numbers must name pages of a screen of `page_count` pages.
bool pages_ok(std::int32_t active, std::int32_t visual, std::uint32_t passed,
              std::size_t page_count) {
  const auto ok = [&](std::int32_t number) {
    return number >= 0 && static_cast<std::size_t>(number) < page_count;
  };
  return (!(passed & active_given) || ok(active)) && (!(passed & visual_given) || ok(visual));
}

void select_pages(screen::state& s, std::int32_t active, std::int32_t visual,
                  std::uint32_t passed) {
  if (passed & active_given) s.write = s.pages[static_cast<std::size_t>(active)];
  if (passed & visual_given) {
    screen::page* shown = s.pages[static_cast<std::size_t>(visual)];
    if (shown != s.shown) {
      s.shown = shown;
      ++s.change_counter;
    }
  }
}

// The image becomes the screen's only page, shown and written, with its own colours and cursor.
std::int32_t show_image(std::int32_t handle, std::int32_t active, std::int32_t visual,
                        std::uint32_t passed) {
  auto& s = screen::current();
  // Holding the lock is being between two frames: the display thread copies under it.
  std::lock_guard lock(s.mutex);
  screen::page* image = screen::image_named(s, handle);
  if (!image) return invalid_handle;
  if (image->hardware) return 5;  // kept for presentation; output cannot go to it
  if (!pages_ok(active, visual, passed, 1)) return 5;
  const std::int32_t slot = -handle;
  // The image may already be part of the screen: it must survive the freeing.
  screen::free_screen_pages(s, slot);
  s.screen_image_slots.push_back(slot);
  s.pages.push_back(image);
  s.write = s.shown = image;
  s.mode = 0;
  // A new frame even when its pixels equal the last one's: the window may have to change size.
  ++s.change_counter;
  return 0;
}

std::int32_t start_mode(std::int32_t mode, std::int32_t active, std::int32_t visual,
                        std::uint32_t passed) {
  if (mode == 0) {
    if (!pages_ok(active, visual, passed, 1)) return 5;
    auto& s = screen::current();
    std::lock_guard lock(s.mutex);
    screen::start_text_screen(s);
    return 0;
  }
  // TODO: graphics modes 1, 2 and 7 to 13 (indexed pages, their fonts and palettes). Until they
  // exist, asking for one leaves the screen as it is.
  if (is_later_graphics_mode(mode)) return 0;
  return 5;
}

}  // namespace

void set_screen(std::int32_t mode, std::int32_t /*colour_switch*/, std::int32_t active_page,
                std::int32_t visual_page, std::int32_t /*refresh*/, std::uint32_t passed) {
  if (pending_error.load() != 0) return;
  std::int32_t error = 0;
  if (passed & mode_given) {
    error = mode < 0 ? show_image(mode, active_page, visual_page, passed)
                     : start_mode(mode, active_page, visual_page, passed);
  } else {
    auto& s = screen::current();
    std::lock_guard lock(s.mutex);
    if (pages_ok(active_page, visual_page, passed, s.pages.size())) {
      select_pages(s, active_page, visual_page, passed);
    } else {
      error = 5;
    }
  }
  if (error) raise_error(error);
}
