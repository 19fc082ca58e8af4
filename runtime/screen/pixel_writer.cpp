/*
 * Writes into pixel blocks: solid rows, rows moved up, and glyphs, for both 32-bit colours and
 * palette indexes. Templates hold the shared work, and the public overloads choose the pixel type
 * and how a glyph's pixel is stored. A caller first obtains the block through writable_pixels or
 * writable_indices, which separate it from any frame still showing it, and then passes it to the
 * drawing functions, which do not check for sharing themselves. Rows and glyphs are clipped to the
 * block, so positions partly outside it are allowed.
 */
#include "runtime/screen/pixel_writer.h"

#include <algorithm>
#include <cstring>

namespace screen {
namespace {

std::uint32_t mix_channel(std::uint32_t colour, std::uint32_t destination, int shift,
                          std::uint32_t alpha) {
  const std::uint32_t c = (colour >> shift) & 0xFF;
  const std::uint32_t d = (destination >> shift) & 0xFF;
  // Adding 127 before dividing by 255 rounds to nearest instead of down. The largest sum is 255 ×
  // 255 + 127, far within 32 bits.
  return ((c * alpha + d * (255 - alpha) + 127) / 255) << shift;
}

// A buffer that a frame still holds is copied before it is written.
template <typename Buffer, typename Allocate>
Buffer* unshared(std::shared_ptr<Buffer>& buffer, Allocate allocate) {
  if (!buffer) return nullptr;
  // A count of 1 means that only the page holds the block, so it can be written in place.
  if (buffer.use_count() > 1) {
    auto copy = allocate(buffer->width, buffer->height);
    // The page keeps its shared block when the copy cannot be allocated, and the caller must not
    // draw.
    if (!copy) return nullptr;
    std::memcpy(copy->data.get(), buffer->data.get(),
                buffer->pixel_count() * sizeof(buffer->data[0]));
    // Only the page moves to the copy; the other holders keep the old block with its pixels
    // unchanged.
    buffer = std::move(copy);
  }
  return buffer.get();
}

template <typename Buffer, typename Value>
void fill_rows(Buffer& pixels, std::int32_t top, std::int32_t bottom, Value colour) {
  // `bottom` is exclusive. Limits that end up crossed make the loop run zero times.
  top = std::max(top, 0);
  bottom = std::min(bottom, pixels.height);
  for (std::int32_t y = top; y < bottom; ++y) {
    auto* row = pixels.row(y);
    std::fill(row, row + pixels.width, colour);
  }
}

template <typename Buffer>
void move_rows_up(Buffer& pixels, std::int32_t top, std::int32_t bottom, std::int32_t distance) {
  top = std::max(top, 0);
  bottom = std::min(bottom, pixels.height);
  // When the distance reaches the height of the range no row would survive, so nothing is moved
  // and the caller has only to fill.
  if (distance <= 0 || bottom - top <= distance) return;
  // Source and target overlap, hence memmove. With top 0, bottom 200 and distance 16, rows 16-199
  // land on 0-183, and rows 184-199 keep their old pixels until the caller fills them.
  std::memmove(pixels.row(top), pixels.row(top + distance),
               static_cast<std::size_t>(bottom - top - distance) * pixels.width *
                   sizeof(pixels.data[0]));
}

template <typename Buffer, typename Value, typename Write>
void glyph_into(Buffer& pixels, std::int32_t x, std::int32_t y, const std::uint8_t* glyph,
                std::int32_t height, Value foreground, Value background, Write write) {
  // These four limits clip the glyph once, so the loops need no tests per pixel. At x = -3 the
  // first column drawn is 3, which lands on pixel 0; at x = 4 in a block 10 wide, columns 0-5 are
  // drawn.
  const std::int32_t first_row = std::max(0, -y);
  const std::int32_t last_row = std::min(height, pixels.height - y);
  const std::int32_t first_column = std::max(0, -x);
  const std::int32_t last_column = std::min(8, pixels.width - x);
  for (std::int32_t gy = first_row; gy < last_row; ++gy) {
    // A null glyph counts as all clear bits and paints a cell of plain background.
    const std::uint8_t bits = glyph ? glyph[gy] : 0;
    auto* row = pixels.row(y + gy);
    for (std::int32_t gx = first_column; gx < last_column; ++gx) {
      // The highest bit is the leftmost pixel.
      const bool set = bits & (0x80 >> gx);
      write(row[x + gx], set ? foreground : background);
    }
  }
}

}  // namespace

std::uint32_t blend_pixel(std::uint32_t destination, std::uint32_t colour) {
  const std::uint32_t alpha = colour >> 24;
  if (alpha == 0) return destination;
  if (alpha == 255) return colour;
  const std::uint32_t destination_alpha = destination >> 24;
  // Half-transparent white, 0x80FFFFFF, over opaque black gives alpha 128 + 127 = 255 and channels
  // of 128, so 0xFF808080.
  const std::uint32_t out_alpha = alpha + (destination_alpha * (255 - alpha) + 127) / 255;
  return (out_alpha << 24) | mix_channel(colour, destination, 16, alpha) |
         mix_channel(colour, destination, 8, alpha) | mix_channel(colour, destination, 0, alpha);
}

pixel_buffer* writable_pixels(page& p) { return unshared(p.pixels, allocate_pixels); }

index_buffer* writable_indices(page& p) { return unshared(p.indices, allocate_indices); }

void fill_pixel_rows(pixel_buffer& pixels, std::int32_t top, std::int32_t bottom,
                     std::uint32_t colour) {
  // Stores the colour as it is, without blending, so a transparent colour replaces what was there.
  fill_rows(pixels, top, bottom, colour);
}

void fill_pixel_rows(index_buffer& pixels, std::int32_t top, std::int32_t bottom,
                     std::uint8_t colour) {
  fill_rows(pixels, top, bottom, colour);
}

void move_pixel_rows_up(pixel_buffer& pixels, std::int32_t top, std::int32_t bottom,
                        std::int32_t distance) {
  move_rows_up(pixels, top, bottom, distance);
}

void move_pixel_rows_up(index_buffer& pixels, std::int32_t top, std::int32_t bottom,
                        std::int32_t distance) {
  move_rows_up(pixels, top, bottom, distance);
}

void draw_glyph(pixel_buffer& pixels, std::int32_t x, std::int32_t y, const std::uint8_t* glyph,
                std::int32_t height, std::uint32_t foreground, std::uint32_t background) {
  // Both colours are blended, so a background with alpha 0 leaves the picture visible around the
  // letter.
  glyph_into(pixels, x, y, glyph, height, foreground, background,
             [](std::uint32_t& out, std::uint32_t colour) { out = blend_pixel(out, colour); });
}

void draw_glyph(index_buffer& pixels, std::int32_t x, std::int32_t y, const std::uint8_t* glyph,
                std::int32_t height, std::uint8_t foreground, std::uint8_t background) {
  // Palette indexes carry no alpha, so each pixel of the cell is simply replaced.
  glyph_into(pixels, x, y, glyph, height, foreground, background,
             [](std::uint8_t& out, std::uint8_t colour) { out = colour; });
}

}  // namespace screen
