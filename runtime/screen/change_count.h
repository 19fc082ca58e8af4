// The screen's change counter: every step it moves wakes the display thread to build a frame.
// Needs core's wake signals. Changed with the screen lock held; read under it.
#pragma once

#include <cstdint>

#include "runtime/core/wake_signal.h"

namespace screen {

struct change_count {
  std::uint64_t value = 0;

  change_count(std::uint64_t v = 0) : value(v) {}  // NOLINT: reads as the number it holds
  change_count& operator++() {
    ++value;
    core::display_wake().notify();
    return *this;
  }
  operator std::uint64_t() const { return value; }  // NOLINT
};

}  // namespace screen
