// Wake-ups for the threads that wait: the program thread's waits and the display thread sleep
// on one of these instead of polling, and whoever changes what they wait for notifies it.
// Needs nothing. notify: any thread. wait_until: the one waiting thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace core {

class wake_signal {
 public:
  void notify() {
    {
      std::lock_guard lock(mutex_);
      ++generation_;
    }
    changed_.notify_all();
  }

  std::uint64_t generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
  }

  // Sleeps until a notify after `seen` (a generation read earlier), until `also()` holds, or
  // until `deadline`.
  template <typename Condition>
  void wait_until(std::uint64_t seen, std::chrono::steady_clock::time_point deadline,
                  Condition also) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, [&] { return generation_ != seen || also(); });
  }

  // Sleeps until `condition()` holds or until `deadline`, whatever else is notified.
  template <typename Condition>
  void wait_until(std::chrono::steady_clock::time_point deadline, Condition condition) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, condition);
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t generation_ = 0;
};

// Notified on key presses, suspension, stop and close requests and the exit acknowledgement.
wake_signal& program_wake();
// Notified when the screen shown changes and on stop and close requests.
wake_signal& display_wake();

// Sets the stop request and wakes the threads that watch for it.
void request_stop();
void request_close();

}  // namespace core
