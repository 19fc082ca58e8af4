#include "runtime/input/keys.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/runtime.h"
#include "runtime/core/process.h"
#include "runtime/core/wake_signal.h"

namespace input {
namespace {

// A PC keyboard buffer is small; ours holds more but is still bounded against a stuck key.
constexpr std::size_t keyboard_buffer_limit = 64;

struct input_state {
  std::atomic<std::uint64_t> key_downs{0};
  std::mutex buffer_mutex;
  std::deque<std::uint32_t> buffer;
};

input_state& state() {
  static input_state s;
  return s;
}

void suspend() {
  core::run().suspended.store(true);
  event_pending.store(1);
}

void buffer_key(std::uint32_t code) {
  auto& s = state();
  std::lock_guard lock(s.buffer_mutex);
  if (s.buffer.size() < keyboard_buffer_limit) s.buffer.push_back(code);
}

}  // namespace

void on_key_press(const key_press& key) {
  struct wake_on_return {
    ~wake_on_return() { core::program_wake().notify(); }
  } wake;  // a waiting statement looks again whatever the key did
  auto& s = state();
  auto& run = core::run();

  // A suspended program is resumed by the next press, which does nothing else.
  if (run.suspended.load()) {
    run.suspended.store(false);
    s.key_downs.fetch_add(1);
    return;
  }

  if (key.kind == key_kind::pause && key.ctrl) {  // Ctrl+Break
    core::request_stop();
    return;
  }
  if (key.kind == key_kind::key_code && key.code == key_codes::f4 && key.alt) {  // Alt+F4
    core::request_stop();
    return;
  }

  switch (key.kind) {
    // Suspending is not itself a key that ends a wait: the press that resumes is.
    case key_kind::pause:
      suspend();
      return;
    case key_kind::num_lock:
      if (key.ctrl) {
        suspend();
        return;
      }
      [[fallthrough]];
    case key_kind::caps_lock:
      if (key.lock_on) s.key_downs.fetch_add(1);
      return;
    case key_kind::scroll_lock:
      return;
    case key_kind::modifier:
      s.key_downs.fetch_add(1);
      return;
    case key_kind::character:
    case key_kind::key_code:
      s.key_downs.fetch_add(1);
      buffer_key(key.code);
      return;
  }
}

void on_close_request() { core::request_close(); }

std::uint64_t key_down_count() { return state().key_downs.load(); }

std::optional<std::uint32_t> take_key() {
  auto& s = state();
  std::lock_guard lock(s.buffer_mutex);
  if (s.buffer.empty()) return std::nullopt;
  std::uint32_t code = s.buffer.front();
  s.buffer.pop_front();
  return code;
}

void discard_keys() {
  auto& s = state();
  std::lock_guard lock(s.buffer_mutex);
  s.buffer.clear();
}

void reset_for_tests() {
  auto& s = state();
  s.key_downs.store(0);
  discard_keys();
  core::run().suspended.store(false);
}

}  // namespace input
