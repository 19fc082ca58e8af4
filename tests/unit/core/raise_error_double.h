// Test double for the runtime's raise_error: it records the number and throws, so a test can
// see which error an operation raised where the real one would end the process.
// Needs nothing. Test thread only.
#pragma once

#include <cstdint>

namespace core_test {

struct raised_error {
  std::int32_t number;
};

// The number of the last raise_error call since the last reset; 0 = none.
std::int32_t last_raised();
void reset_raised();

}  // namespace core_test
