// Whole-screen changes: modes, images, pages, text sizes, new images, fonts, palettes.
#include "runtime/screen/screen_changes.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "runtime/screen/font.h"
#include "runtime/screen/modes.h"
#include "runtime/screen/screen_state.h"

namespace screen {
namespace {

constexpr std::int32_t illegal_function_call = 5;
constexpr std::int32_t out_of_memory = 257;
constexpr std::int32_t invalid_handle = 258;

constexpr std::int32_t new_image_32 = 32;
constexpr std::int32_t new_image_256 = 256;
constexpr std::uint32_t opaque_black = 0xFF000000;

// A page not given passes, because select leaves its role alone. Of 4 pages, number 3 passes and 4
// does not.
bool page_exists(const std::optional<std::int32_t>& number, std::size_t page_count) {
  return !number || (*number >= 0 && static_cast<std::size_t>(*number) < page_count);
}

bool pages_exist(const page_choice& pages, std::size_t page_count) {
  return page_exists(pages.active, page_count) && page_exists(pages.visual, page_count);
}

// With the lock held, pages known to exist.
void select(state& s, const page_choice& pages) {
  // Changing the write page leaves the counter alone, since nothing visible changes. The counter
  // moves only when another page comes to be shown, so choosing the page already shown asks for no
  // new frame.
  if (pages.active) s.write = s.pages[static_cast<std::size_t>(*pages.active)];
  if (pages.visual) {
    page* shown = s.pages[static_cast<std::size_t>(*pages.visual)];
    if (shown != s.shown) {
      s.shown = shown;
      ++s.change_counter;
    }
  }
}

// A page made for a new image, or why none was made.
struct new_page {
  std::unique_ptr<page> made;
  std::int32_t error = 0;
};

new_page refused(std::int32_t error) { return {nullptr, error}; }

// Whether a frame of the page, 4 bytes per pixel, stays within `limit` bytes.
bool frame_fits(std::int64_t pixel_width, std::int64_t pixel_height, std::size_t limit) {
  // The limit is divided by 4 instead of the product being multiplied: 1,000,000 bytes allow
  // 250,000 pixels, so 500 × 500 fits and 501 × 500 does not.
  return pixel_width * pixel_height <= static_cast<std::int64_t>(limit / 4);
}

new_page make_new_image(std::int32_t kind, std::int32_t width, std::int32_t height,
                        std::size_t byte_limit) {
  // Must come before the size test, where two negative sides would give a positive product and
  // could pass.
  if (width < 1 || height < 1) return refused(illegal_function_call);
  if (kind == new_image_32) {
    if (!frame_fits(width, height, byte_limit)) return refused(illegal_function_call);
    auto pixels = allocate_pixels(width, height);
    if (!pixels) return refused(out_of_memory);
    std::fill_n(pixels->data.get(), pixels->pixel_count(), opaque_black);
    return {make_image_page(std::move(pixels), false), 0};
  }
  // Kind 256 borrows the colour depth and palette of mode 13, while its size comes from the
  // caller. Other kinds are looked up as mode numbers, and an unknown one is refused.
  const screen_mode* mode = kind == new_image_256 ? find_mode(13) : find_mode(kind);
  if (!mode) return refused(illegal_function_call);
  if (mode->kind == page_kind::text) {
    // Here the sides count cells, 8 pixels wide: 80 × 25 cells of a 16-row font are 640 × 400
    // pixels, or 1,024,000 bytes against the limit.
    const std::int64_t cell_height = mode->font_height;
    if (!frame_fits(std::int64_t{width} * 8, std::int64_t{height} * cell_height, byte_limit)) {
      return refused(illegal_function_call);
    }
    return {make_text_page(width, height, mode->font_height), 0};
  }
  if (!frame_fits(width, height, byte_limit)) return refused(illegal_function_call);
  auto indices = allocate_indices(width, height);
  if (!indices) return refused(out_of_memory);
  std::fill_n(indices->data.get(), indices->pixel_count(), std::uint8_t{0});
  // An image of 256 colours writes with the 8×16 font, as the text screen does.
  const std::int32_t font_height = kind == new_image_256 ? 16 : mode->font_height;
  return {make_indexed_page(std::move(indices), mode->colour_bits, palette_of(*mode), font_height,
                            true),
          0};
}

}  // namespace

// The page numbers are checked against the wanted mode, not the present screen, and before
// anything changes. Asking for the same mode again goes straight to select, so a text size set by
// change_text_size stays in force.
std::int32_t change_mode(std::int32_t number, const page_choice& pages) {
  const screen_mode* mode = find_mode(number);
  if (!mode || !pages_exist(pages, static_cast<std::size_t>(mode->pages))) {
    return illegal_function_call;
  }
  auto& s = current();
  std::lock_guard lock(s.mutex);
  if (s.mode != mode->number && !start_mode_screen(s, *mode, default_text_geometry(*mode))) {
    return out_of_memory;
  }
  // Only now does s.pages belong to the wanted mode. After a fresh start page 0 is written and
  // shown, so a page not given is then page 0.
  select(s, pages);
  return 0;
}

std::int32_t show_image(image_handle handle, const page_choice& pages) {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  page* image = image_named(s, handle);
  if (!image) return invalid_handle;
  if (image->hardware) return illegal_function_call;  // kept for presentation; no output to it
  if (!pages_exist(pages, 1)) return illegal_function_call;
  // Handle -5 names slot 5; image_named has found an image there, as show_image_page requires.
  show_image_page(s, -handle);
  return 0;
}

std::int32_t choose_pages(const page_choice& pages) {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  // Both numbers are checked before either is used, so a bad visual page does not leave the write
  // page changed.
  if (!pages_exist(pages, s.pages.size())) return illegal_function_call;
  select(s, pages);
  return 0;
}

std::int32_t change_text_size(std::int32_t columns, std::int32_t rows) {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  const screen_mode* mode = find_mode(s.mode);
  if (!mode) return illegal_function_call;  // an image is the screen
  const std::optional<text_geometry> grid = text_size_on(*mode, columns, rows);
  if (!grid) return illegal_function_call;
  // The mode stays but its pages are replaced, so text, cursor and page choice start anew.
  return start_mode_screen(s, *mode, *grid) ? 0 : out_of_memory;
}

std::int32_t show_new_image(std::int32_t kind, std::int32_t width, std::int32_t height,
                            std::size_t byte_limit) {
  // Made before the lock is taken, so the display thread can go on copying while pixels are
  // allocated and filled.
  new_page image = make_new_image(kind, width, height, byte_limit);
  if (!image.made) return image.error;
  auto& s = current();
  std::lock_guard lock(s.mutex);
  const image_handle handle = add_image_page(s, std::move(image.made));
  // -1 can stand for failure because slot 1 is never in use.
  if (handle == -1) return out_of_memory;
  show_image_page(s, -handle);
  return 0;
}

std::int32_t change_write_page_font(std::int32_t number) {
  const std::int32_t height = builtin_font_height(number);
  if (height == 0) return invalid_handle;
  auto& s = current();
  std::lock_guard lock(s.mutex);
  use_font(*s.write, height);
  mark_changed(s, *s.write);
  return 0;
}

std::int32_t change_palette(std::int32_t number, const colour_table& colours) {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  if (!page_exists(number, s.pages.size())) return illegal_function_call;
  page& p = *s.pages[static_cast<std::size_t>(number)];
  // Pages hold 0x00RRGGBB; the display makes every palette colour opaque.
  std::transform(colours.begin(), colours.end(), p.palette.begin(),
                 [](std::uint32_t colour) { return colour & 0x00FFFFFF; });
  mark_changed(s, p);
  return 0;
}

}  // namespace screen
