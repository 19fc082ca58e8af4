#include "runtime/display/frame_slots.h"

#include <utility>

namespace display {

void frame_slots::publish(frame f) {
  std::optional<frame> dropped;
  {
    std::lock_guard lock(mutex_);
    f.serial = ++serial_;
    dropped = std::exchange(newest_, std::move(f));
  }
  // A dropped frame may hold the last reference to its pixels: freed here, outside the lock.
}

std::optional<frame> frame_slots::take_if_new() {
  std::lock_guard lock(mutex_);
  return std::exchange(newest_, std::nullopt);
}

std::uint64_t frame_slots::last_serial() const {
  std::lock_guard lock(mutex_);
  return serial_;
}

frame_exchange& frames() {
  static frame_slots exchange;
  return exchange;
}

}  // namespace display
