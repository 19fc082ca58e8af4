// What the display thread copies out of the screen to build a frame. Needs screen state.
// take_display_source is called by the display thread; it holds the screen lock only for the copy.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "runtime/screen/index_buffer.h"
#include "runtime/screen/palette.h"
#include "runtime/screen/pixel_buffer.h"

namespace screen {

struct text_snapshot {
  std::int32_t columns = 80;
  std::int32_t rows = 25;
  std::int32_t cell_width = 8;
  std::int32_t cell_height = 16;
  std::vector<std::uint16_t> cells;        // row-major; character | attribute << 8
  std::array<std::uint32_t, 16> palette{};  // 0x00RRGGBB
  const std::uint8_t* font = nullptr;      // 256 glyphs × cell_height rows, bit 7 = leftmost pixel
  bool cursor_visible = false;
  std::int32_t cursor_row = 1;             // 1-based
  std::int32_t cursor_column = 1;
};

// A page of palette indexes: each byte's low `colour_bits` bits pick its palette colour.
struct indexed_snapshot {
  std::shared_ptr<const index_buffer> pixels;  // shared, not copied: the page copies before writing
  colour_table palette{};                      // 0x00RRGGBB
  std::int32_t colour_bits = 8;                // 1, 2, 4 or 8
};

struct display_source {
  std::uint64_t change_counter = 0;
  std::variant<text_snapshot, std::shared_ptr<const pixel_buffer>, indexed_snapshot> content;
};

// The page shown, copied under the screen lock, when the change counter differs from `seen`;
// nothing when the screen has not changed since.
std::optional<display_source> take_display_source(std::uint64_t seen);

}  // namespace screen
