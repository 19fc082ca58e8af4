// The one way the process ends, and the run-state flags that the threads share for the orderly end.
// Needs nothing. Every function here may be called from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace core {

// Ends the process with `code`. Tests may install a hook that observes the end instead
// (it must not return either: throw, or end the process itself).
[[noreturn]] void end_process(int code);
using end_hook = std::function<void(int code)>;
void set_end_hook(end_hook hook);

// Shared by the program, display, timer and window threads.
struct run_state {
  std::atomic<bool> stop_requested{false};   // end statement, No in the error box, Alt+F4, Ctrl+Break
  std::atomic<bool> close_requested{false};  // the window's close button
  std::atomic<bool> exit_acknowledged{false};// set by the display thread once it ends the run
  std::atomic<std::uint32_t> stop_state{0};  // bit 0: program thread parked; bit 1: timer thread done
  std::atomic<bool> suspended{false};        // Pause, or Ctrl+Num Lock, until the next key press
};
run_state& run();

}  // namespace core
