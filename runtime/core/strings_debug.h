// Test-only views into the string records: how many are live, what the temporary list holds,
// a way to start from a clean state and to make string memory run out on purpose.
// Needs the string pool. Program thread only (or a test's single thread).
#pragma once

#include <cstdint>

#include "platform/runtime.h"

namespace core {

// Records handed out and not yet released (the permanent empty string not counted).
std::uint32_t live_string_records();

// The string registered at a place of the temporary list; null for a mark or a place at or
// above temporary_string_top.
string_descriptor* temporary_string_at(std::uint32_t position);

// Releases every record and its bytes, empties the temporary list (temporary_string_top = 0)
// and makes empty_string empty again. Every reference handed out before becomes invalid.
void reset_strings_for_tests();

// Makes the chosen kinds of string memory run out until called again (0 = none): taking a
// record (even a reused one), owned bytes, places in the temporary list.
enum string_memory_fault : unsigned {
  string_fault_records = 1,
  string_fault_bytes = 2,
  string_fault_temporaries = 4,
};
void fail_string_memory_for_tests(unsigned faults);

}  // namespace core
