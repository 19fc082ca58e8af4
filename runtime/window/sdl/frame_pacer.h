// Caps presentation at a fixed rate: the window system gives no vertical sync to wait on, so
// the event loop asks how long to sleep before it may present again. Main thread only.
#pragma once

#include <chrono>

namespace window::sdl {

class frame_pacer {
 public:
  using clock = std::chrono::steady_clock;

  explicit frame_pacer(std::chrono::nanoseconds period) : period_(period) {}

  // Time left until the next present is allowed; zero when it is allowed now.
  std::chrono::nanoseconds wait_before_present(clock::time_point now) const;
  void presented(clock::time_point now);

 private:
  std::chrono::nanoseconds period_;
  bool any_presented_ = false;
  clock::time_point next_allowed_{};
};

}  // namespace window::sdl
