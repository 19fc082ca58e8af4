#include "runtime/window/sdl/frame_pacer.h"

namespace window::sdl {

std::chrono::nanoseconds frame_pacer::wait_before_present(clock::time_point now) const {
  if (!any_presented_ || now >= next_allowed_) return std::chrono::nanoseconds::zero();
  return next_allowed_ - now;
}

void frame_pacer::presented(clock::time_point now) {
  // Measured from the present itself, so a late present does not earn a burst afterwards.
  any_presented_ = true;
  next_allowed_ = now + period_;
}

}  // namespace window::sdl
