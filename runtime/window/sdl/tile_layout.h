// Splits a frame into tiles that each fit one texture (and one viewport), row by row from the
// top-left. Pure function; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace window::sdl {

struct tile {
  std::int32_t x = 0;  // in frame pixels, from the left
  std::int32_t y = 0;  // in frame pixels, from the top
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Tiles covering width×height exactly, none wider or taller than `max_side`; empty for a frame
// without pixels or a non-positive `max_side`.
std::vector<tile> plan_tiles(std::int32_t width, std::int32_t height, std::int32_t max_side);

}  // namespace window::sdl
