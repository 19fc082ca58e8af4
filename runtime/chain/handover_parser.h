// Parses the bytes of a whole hand-over file into a handover value, on top of handover_reader.
// Pure: it touches no file and no screen; the size of a page's pixels comes from the caller.
// Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "runtime/chain/handover.h"

namespace chain {

// The byte count of page `page`'s pixels as the screen would be once the records already parsed
// (`before`) had been applied; nullopt when no such page would exist.
using page_size_query =
    std::function<std::optional<std::size_t>(std::int32_t page, const screen_records& before)>;

// Never fails: what the bytes do not hold is left out (see parse_end).
handover parse_handover(std::span<const std::uint8_t> bytes, const page_size_query& page_size);

}  // namespace chain
