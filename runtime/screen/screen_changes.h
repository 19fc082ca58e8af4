// The changes of the whole screen that set_screen and a chained start's records make: a mode,
// an image, the pages written and shown, the text size, a new image, a font, a palette. Needs
// screen state and the mode table. Program thread; each takes the screen lock itself, so holding
// it is being between two frames. Each returns 0, or the error number for the caller to raise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/runtime.h"
#include "runtime/screen/palette.h"

namespace screen {

// Pages given as page numbers; a page not given keeps its role.
struct page_choice {
  std::optional<std::int32_t> active;  // the write page
  std::optional<std::int32_t> visual;  // the page shown
};

// The screen becomes mode `mode` (error 5 for a number no mode has, or pages it lacks). A screen
// that already is that mode keeps its pages and their contents, so that flipping pages redraws
// nothing; any other screen is freed and the mode's pages are made anew.
std::int32_t change_mode(std::int32_t mode, const page_choice& pages);

// The image that `handle` names becomes the screen's only page (error 258 for a handle that names
// no image in use; 5 for a hardware image or a page other than 0).
std::int32_t show_image(image_handle handle, const page_choice& pages);

// Other pages of the current screen are written or shown (error 5 for a page it lacks).
std::int32_t choose_pages(const page_choice& pages);

// The current mode's pages are made anew with `columns` × `rows` text cells and the font that
// size takes (error 5 when the mode cannot show it, or an image is the screen).
std::int32_t change_text_size(std::int32_t columns, std::int32_t rows);

// A new image becomes the screen: `kind` 32 a 32-bit image and 256 an image of 256 colours,
// `width` × `height` pixels; a mode number an image like that mode's pages, of `width` × `height`
// pixels (text cells for mode 0). Error 5 for another kind, a side below 1, or storage above
// `byte_limit` bytes.
std::int32_t show_new_image(std::int32_t kind, std::int32_t width, std::int32_t height,
                            std::size_t byte_limit);

// The write page takes built-in font `number` (error 258 for a number that names no font).
std::int32_t change_write_page_font(std::int32_t number);

// Palette entries 0 to 255 of page `page` of the screen (error 5 for a page it lacks).
std::int32_t change_palette(std::int32_t page, const colour_table& colours);

}  // namespace screen
