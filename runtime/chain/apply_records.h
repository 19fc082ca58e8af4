// Applies a hand-over file's screen-state records to the screen, each as soon as it is read, so
// that a page's pixel count comes from the screen the records before it made. Needs the screen's
// changes and page loading. Program thread (the screen's changes take its lock themselves).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/chain/handover.h"
#include "runtime/chain/handover_file.h"
#include "runtime/chain/handover_reader.h"

namespace chain {

// The largest screen a record may make, in bytes of its frame (4 per pixel): what the largest
// hand-over file could fill, so that a short file cannot make the runtime hold much more.
inline constexpr std::size_t default_screen_byte_limit = max_handover_bytes;

// One record on the screen: 0, or the error number of the change it asked for and that failed.
std::int32_t apply_record(const screen_record& record,
                          std::size_t screen_byte_limit = default_screen_byte_limit);

// Reads and applies the records of `in` (its folder already read) until the run ends or a change
// fails; nothing after a failed change is read. The error of that change, or 0. A page record
// for a page the screen lacks fails with error 5; a run cut short ends without an error.
std::int32_t apply_screen_state(handover_reader& in,
                                std::size_t screen_byte_limit = default_screen_byte_limit);

}  // namespace chain
