// sleep_seconds: a wait that a key press cuts short, making the event check as it waits.
// It sleeps on the program thread's wake signal, so a key, a suspension or the end of the run
// is seen at once and the thread does not wake up for nothing.
#include <chrono>

#include "platform/runtime.h"
#include "runtime/core/process.h"
#include "runtime/core/wake_signal.h"
#include "runtime/input/keys.h"

void sleep_seconds(std::int32_t seconds, std::uint32_t /*passed*/) {
  if (pending_error.load() != 0) return;
  using clock = std::chrono::steady_clock;
  const auto started = clock::now();
  const std::uint64_t keys_at_start = input::key_down_count();
  const bool limited = seconds > 0;
  // Without a limit only a key ends the wait; the long step is only a backstop.
  const auto ends = limited ? started + std::chrono::seconds(seconds) : clock::time_point::max();
  auto& wake = core::program_wake();

  for (;;) {
    const std::uint64_t seen = wake.generation();
    if (event_pending.load() != 0) check_events(0, 0, nullptr);
    if (input::key_down_count() != keys_at_start) return;
    const auto now = clock::now();
    if (limited && now >= ends) return;
    const auto step_end = limited ? ends : now + std::chrono::seconds(1);
    wake.wait_until(seen, step_end, [] { return event_pending.load() != 0; });
  }
}
