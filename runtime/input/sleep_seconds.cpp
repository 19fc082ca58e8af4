// sleep_seconds: a wait that a key press cuts short, making the event check as it waits.
#include <chrono>
#include <thread>

#include "platform/runtime.h"
#include "runtime/input/keys.h"

namespace {
constexpr std::int64_t step_ms = 9;
}

void sleep_seconds(std::int32_t seconds, std::uint32_t /*passed*/) {
  if (pending_error.load() != 0) return;
  using clock = std::chrono::steady_clock;
  const auto started = clock::now();
  const std::uint64_t keys_at_start = input::key_down_count();
  const bool limited = seconds > 0;
  const std::int64_t limit_ms = limited ? static_cast<std::int64_t>(seconds) * 1000 : 0;

  for (;;) {
    if (event_pending.load() != 0) check_events(0, 0, nullptr);
    if (input::key_down_count() != keys_at_start) return;
    const std::int64_t elapsed_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - started).count();
    if (limited && elapsed_ms >= limit_ms) return;
    const std::int64_t remaining = limit_ms - elapsed_ms;
    if (limited && remaining < 10) {
      std::this_thread::sleep_for(std::chrono::milliseconds(remaining < 1 ? 1 : remaining));
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(step_ms));
  }
}
