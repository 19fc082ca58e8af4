// set_window_caption and set_window_icon: what the program asks of its window's title and icons.
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "platform/runtime.h"
#include "runtime/screen/icons.h"
#include "runtime/screen/image_access.h"
#include "runtime/screen/window_caption.h"
#include "runtime/screen/window_icons.h"
#include "runtime/window/backend.h"

namespace screen {
namespace {

constexpr std::int32_t error_illegal_function_call = 5;
constexpr std::int32_t error_out_of_memory = 257;
constexpr std::int32_t error_invalid_handle = 258;
constexpr auto window_look_period = std::chrono::milliseconds(100);

// What the window is to show once it exists, kept apart from the pages: the program thread
// writes it, the session reads the caption when it opens the window.
struct window_settings {
  std::mutex mutex;
  std::optional<std::string> caption;
  std::optional<window_icons> program_icons;  // taken from the icon group once, then reused
};
window_settings& settings() {
  static window_settings state;
  return state;
}

window_icons program_icons() {
  auto& state = settings();
  std::lock_guard lock(state.mutex);
  if (!state.program_icons) {
    state.program_icons = default_window_icons(program_icon_group(), builtin_icons());
  }
  return *state.program_icons;
}

// Looks every 100 ms, with no event check meanwhile; false when there is no window backend.
bool wait_for_window(window::backend* b) {
  if (!b) return false;
  while (!b->window_exists()) std::this_thread::sleep_for(window_look_period);
  return true;
}

struct given_image {
  std::int32_t error = 0;
  window::icon_image big;
  window::icon_image small;
};

// The image `handle` names, at both icon sizes; or the error that the handle deserves.
given_image icon_from_image(image_handle handle) {
  given_image result;
  // Only negative values are image handles at all.
  if (handle >= 0) {
    result.error = error_illegal_function_call;
    return result;
  }
  const std::shared_ptr<const pixel_buffer> pixels = image_pixels(handle);
  if (!pixels || !pixels->data) {
    result.error = error_invalid_handle;
    return result;
  }
  result.big = scaled_icon(pixels->data.get(), pixels->width, pixels->height, big_icon_size);
  result.small = scaled_icon(pixels->data.get(), pixels->width, pixels->height, small_icon_size);
  return result;
}

}  // namespace

std::string held_caption() {
  auto& state = settings();
  std::lock_guard lock(state.mutex);
  return state.caption.value_or("Untitled");
}

void reset_caption_for_tests() {
  auto& state = settings();
  std::lock_guard lock(state.mutex);
  state.caption.reset();
}

void reset_icons_for_tests() {
  auto& state = settings();
  std::lock_guard lock(state.mutex);
  state.program_icons.reset();
}

}  // namespace screen

void set_window_caption(string_descriptor* caption) {
  if (pending_error.load() != 0) return;
  std::string text;
  try {
    if (caption && caption->text && caption->length > 0) {
      text.assign(caption->text, static_cast<std::size_t>(caption->length));
    }
  } catch (const std::bad_alloc&) {
    raise_error(screen::error_out_of_memory);
  }
  // The held copy ends at a zero byte, so a zero inside the text ends the title there.
  text.resize(std::strlen(text.c_str()));
  {
    auto& state = screen::settings();
    std::lock_guard lock(state.mutex);
    state.caption = text;
    // Under the lock, so that two callers cannot leave the window and the held copy apart.
    window::backend* b = window::current();
    if (b && b->window_exists()) b->set_caption(text);
  }
  if (caption && (caption->flags & string_flag_temporary) != 0) free_string(caption);
}

void set_window_icon(image_handle big_icon, image_handle small_icon, std::uint32_t passed) {
  if (pending_error.load() != 0) return;
  const bool big_given = (passed & 1) != 0;
  const bool small_given = (passed & 2) != 0;

  if (!big_given && !small_given) {
    window::backend* b = window::current();
    if (!screen::wait_for_window(b)) return;
    const screen::window_icons icons = screen::program_icons();
    b->set_icons(icons.big, icons.small);
    return;
  }

  // One given image serves as both icons.
  screen::given_image big;
  screen::given_image small;
  if (big_given) {
    big = screen::icon_from_image(big_icon);
    if (big.error) return raise_error(big.error);
  }
  if (small_given) {
    small = screen::icon_from_image(small_icon);
    if (small.error) return raise_error(small.error);
  }
  if (!big_given) big = small;
  if (!small_given) small = big;

  window::backend* b = window::current();
  if (!screen::wait_for_window(b)) return;
  b->set_icons(big.big, small.small);
}
