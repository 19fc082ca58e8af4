// Parses the bytes of a hand-over file (little-endian words) into a handover value. Pure: it
// touches no file and no screen; the size of a page's pixels comes from the caller. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "runtime/chain/handover.h"

namespace chain {

// The byte count of page `page`'s pixels as the screen will be once the records already parsed
// (`before`) have been applied; nullopt when no such page would exist.
using page_size_query =
    std::function<std::optional<std::size_t>(std::int32_t page, const screen_records& before)>;

// The screen at start-up: one 80×25 text page of character and attribute bytes. It knows no
// other screen, so it answers nullopt once an earlier record changes the screen.
page_size_query startup_page_size();

// Never fails: what the bytes do not hold is left out (see parse_end). Every announced length
// is checked against the bytes left before anything is allocated.
handover parse_handover(std::span<const std::uint8_t> bytes,
                        const page_size_query& page_size = startup_page_size());

}  // namespace chain
