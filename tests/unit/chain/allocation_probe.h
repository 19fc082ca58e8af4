// Test side: the largest single block asked of operator new since the probe was last reset, so
// that a test can show that a short file never makes the runtime allocate much. The test program
// that links allocation_probe.cpp has its global allocation functions replaced. Any thread.
#pragma once

#include <cstddef>

namespace chain_test {

void reset_largest_allocation();
std::size_t largest_allocation();

}  // namespace chain_test
