// Memory lock records: handed out by new_memory_lock (through current_memory_lock) with ids
// that only count up, given back by free_memory_lock and then reused. Records never move.
// Needs raise_error (257 when no record can be had). Program thread only.
#pragma once

#include <cstdint>

namespace core {

// Records handed out and not yet released.
std::uint32_t live_memory_locks();

// Tests: forget every record (owned blocks of live type-1 records are freed), restart ids at 1,
// and make the pool unable to grow while `fail_growth` is set.
void reset_memory_locks_for_tests(bool fail_growth = false);

}  // namespace core
