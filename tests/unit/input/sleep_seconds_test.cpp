// The one-second wait: cut short by a key that goes down during it, not by one before it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/runtime.h"
#include "runtime/core/errors.h"
#include "runtime/core/process.h"
#include "runtime/input/keys.h"

namespace {

using namespace std::chrono_literals;

// Runs sleep_seconds, on a second thread where it has to be interrupted, and checks what ends it:
// a key press, the time limit or a pending error. A first argument of 0 means no time limit, so
// those waits need a key or an error. Timeouts on the future show that a wait is still held.
input::key_press letter() {
  input::key_press k;
  k.kind = input::key_kind::character;
  k.code = 'k';
  return k;
}

class SleepSeconds : public ::testing::Test {
 protected:
  void SetUp() override {
    input::reset_for_tests();
    core::reset_errors_for_tests();
  }
};

// Presses keys until the wait returns, so the test does not depend on when the wait started.
bool ends_when_keys_are_pressed(std::future<void>& waiting) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < deadline) {
    // A press that lands before the wait has begun does not count for it, so another follows after
    // 20 ms.
    input::on_key_press(letter());
    if (waiting.wait_for(20ms) == std::future_status::ready) return true;
  }
  return false;
}

TEST_F(SleepSeconds, WithoutLimitOnlyAKeyEndsIt) {
  auto waiting = std::async(std::launch::async, [] { sleep_seconds(0, 1); });
  EXPECT_EQ(waiting.wait_for(300ms), std::future_status::timeout);
  EXPECT_TRUE(ends_when_keys_are_pressed(waiting));
}

TEST_F(SleepSeconds, AKeyPressedBeforeTheCallDoesNotShortenIt) {
  input::on_key_press(letter());
  // The clock starts after the key press and before the call, so an early end would show as less
  // than a second.
  const auto started = std::chrono::steady_clock::now();
  sleep_seconds(1, 1);
  EXPECT_GE(std::chrono::steady_clock::now() - started, 1000ms);
}

TEST_F(SleepSeconds, ReturnsAtOnceWhileAnErrorIsPending) {
  // Set before the thread starts; with no limit and no key, the error alone can end this wait.
  pending_error = 5;
  auto waiting = std::async(std::launch::async, [] { sleep_seconds(0, 1); });
  EXPECT_EQ(waiting.wait_for(30s), std::future_status::ready);
  pending_error = 0;
}

TEST_F(SleepSeconds, PauseHoldsTheWaitUntilTheNextKeyResumesIt) {
  auto waiting = std::async(std::launch::async, [] { sleep_seconds(0, 1); });
  input::key_press pause;
  pause.kind = input::key_kind::pause;
  // Pause is not counted as a key going down, so it leaves the wait running whether it arrives
  // before or after the start.
  input::on_key_press(pause);
  EXPECT_EQ(waiting.wait_for(300ms), std::future_status::timeout);
  EXPECT_TRUE(core::run().suspended.load());
  // The first letter lifts the suspension and also counts as a key press, so it can end the wait
  // by itself.
  EXPECT_TRUE(ends_when_keys_are_pressed(waiting));
  EXPECT_FALSE(core::run().suspended.load());
}

}  // namespace
