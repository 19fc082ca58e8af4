/*
 * Cuts a frame into a grid of tiles, the last column and row taking what is left over.
 */
#include "runtime/window/sdl/tile_layout.h"

#include <algorithm>

namespace window::sdl {

std::vector<tile> plan_tiles(std::int32_t width, std::int32_t height, std::int32_t max_side) {
  std::vector<tile> tiles;
  if (width <= 0 || height <= 0 || max_side <= 0) return tiles;
  // Steps by the clamped size, so y ends exactly on height and cannot overflow. With height 5 and
  // max_side 2, tiles start at 0, 2 and 4 and are 2, 2 and 1 high.
  for (std::int32_t y = 0; y < height; y += std::min(max_side, height - y)) {
    const std::int32_t h = std::min(max_side, height - y);
    for (std::int32_t x = 0; x < width; x += std::min(max_side, width - x)) {
      tiles.push_back({x, y, std::min(max_side, width - x), h});
    }
  }
  return tiles;
}

}  // namespace window::sdl
