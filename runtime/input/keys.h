// Key presses as the runtime sees them, and what the program thread reads of them.
// Needs core (run state, event_pending). The window backend calls on_key_press and
// on_close_request from its own thread; the rest is for the program thread.
#pragma once

#include <cstdint>
#include <optional>

namespace input {

enum class key_kind {
  character,    // a key that yields a character byte (code = the byte)
  key_code,     // a function, cursor or editing key (code = one of key_codes)
  modifier,     // a lone Shift, Ctrl or Alt
  caps_lock,
  num_lock,
  scroll_lock,
  pause,        // Pause; with ctrl held it is Break
};

// Extended key codes as a PC keyboard buffer holds them: scan code in the high byte.
namespace key_codes {
inline constexpr std::uint32_t f1 = 0x3B00, f2 = 0x3C00, f3 = 0x3D00, f4 = 0x3E00, f5 = 0x3F00,
                               f6 = 0x4000, f7 = 0x4100, f8 = 0x4200, f9 = 0x4300, f10 = 0x4400,
                               f11 = 0x8500, f12 = 0x8600;
inline constexpr std::uint32_t home = 0x4700, up = 0x4800, page_up = 0x4900, left = 0x4B00,
                               right = 0x4D00, end = 0x4F00, down = 0x5000, page_down = 0x5100,
                               insert = 0x5200, del = 0x5300;
}  // namespace key_codes

struct key_press {
  key_kind kind = key_kind::character;
  std::uint32_t code = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool lock_on = false;  // caps_lock / num_lock: the lock is on after this press
  bool repeat = false;   // a held key's repeat; counts as a press
};

// Window thread.
void on_key_press(const key_press& key);
void on_close_request();

// Program thread: the key-down count that waits compare (any reported press but releases,
// Scroll Lock and a lock switching off).
std::uint64_t key_down_count();
// Program thread: the keyboard buffer of keys that yield a character or key code.
std::optional<std::uint32_t> take_key();
void discard_keys();

// Tests: back to the state at process start.
void reset_for_tests();

}  // namespace input
