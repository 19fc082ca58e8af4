// Writing the pixels of a page: the alpha rule of a 32-bit page's pixel writer, glyphs, filled
// and moved rows, on 32-bit pixels and on palette indexes alike, and copy-on-write of a buffer
// that a frame still shares. Needs page.h.
// Call with the screen lock held (the share count is only meaningful under it).
#pragma once

#include <cstdint>

#include "runtime/screen/index_buffer.h"
#include "runtime/screen/page.h"
#include "runtime/screen/pixel_buffer.h"

namespace screen {

// `colour` (0xAARRGGBB) written over `destination`: alpha 0 keeps the destination, 255 replaces
// it, anything between mixes each channel by the alpha (colour over destination).
std::uint32_t blend_pixel(std::uint32_t destination, std::uint32_t colour);

// The page's pixels (or indexes), copied first when a frame still shares them; nullptr when
// memory for the copy cannot be had or the page has none.
pixel_buffer* writable_pixels(page& p);
index_buffer* writable_indices(page& p);

// Pixel rows [top, bottom) set to `colour` across the whole width (no blending); clipped.
void fill_pixel_rows(pixel_buffer& pixels, std::int32_t top, std::int32_t bottom,
                     std::uint32_t colour);
void fill_pixel_rows(index_buffer& pixels, std::int32_t top, std::int32_t bottom,
                     std::uint8_t colour);

// Pixel rows [top + distance, bottom) moved up by `distance` rows; clipped.
void move_pixel_rows_up(pixel_buffer& pixels, std::int32_t top, std::int32_t bottom,
                        std::int32_t distance);
void move_pixel_rows_up(index_buffer& pixels, std::int32_t top, std::int32_t bottom,
                        std::int32_t distance);

// An 8-pixel-wide glyph of `height` rows at (x, y): set bits in `foreground`, the others in
// `background`; clipped to the buffer. On 32-bit pixels through the pixel writer's alpha rule,
// on indexes as the colour numbers themselves.
void draw_glyph(pixel_buffer& pixels, std::int32_t x, std::int32_t y, const std::uint8_t* glyph,
                std::int32_t height, std::uint32_t foreground, std::uint32_t background);
void draw_glyph(index_buffer& pixels, std::int32_t x, std::int32_t y, const std::uint8_t* glyph,
                std::int32_t height, std::uint8_t foreground, std::uint8_t background);

}  // namespace screen
