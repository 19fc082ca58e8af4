// Loading a page of the screen as a chained start hands it over: its raw pixels, then its
// settings record. Needs screen state and the page record layout. Program thread; each call
// takes the screen lock itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "runtime/screen/page_record.h"

namespace screen {

// The byte count of page `page`'s raw pixels as the screen now is (see raw_pixel_bytes);
// nullopt when the screen has no such page.
std::optional<std::size_t> page_raw_bytes(std::int32_t page);

// Page `page` takes `raw` as its pixels (its cells on a text page; the colour numbers are cut to
// the page's colour depth) and `record`'s settings (apply_settings), then becomes the write page,
// with page 0 shown. Error 5, and nothing changed, for a page the screen lacks, pixels of another
// size, or settings the page cannot take; 257 when memory cannot be had.
std::int32_t load_page(std::int32_t page, std::span<const std::uint8_t> raw,
                       std::span<const std::uint8_t, page_record_bytes> record);

}  // namespace screen
