// Which key presses end a wait, which reach the keyboard buffer, and which suspend or stop.
#include <gtest/gtest.h>

#include "platform/runtime.h"
#include "runtime/core/errors.h"
#include "runtime/core/process.h"
#include "runtime/input/keys.h"

namespace {

using input::key_kind;
using input::key_press;

// Sends built key presses to on_key_press and reads back its effects: the key-down count that ends
// waits, the keyboard buffer behind take_key, and the suspended and stop flags of the run state.
// Each row of the table pairs one press with the effects expected. All this state is process-wide,
// so every test resets the input before its first press.
struct key_case {
  const char* name;
  key_press key;
  bool ends_a_wait;
  bool buffered;
  bool suspends;
  bool stops;
};

key_press make(key_kind kind, std::uint32_t code = 0) {
  key_press k;
  k.kind = kind;
  k.code = code;
  return k;
}
// These helpers take the press by value and return the changed copy, so they can be nested:
// with_ctrl(lock(...)) is a lock key pressed with Ctrl down.
key_press with_ctrl(key_press k) { k.ctrl = true; return k; }
key_press with_alt(key_press k) { k.alt = true; return k; }
key_press lock(key_kind kind, bool on) { key_press k = make(kind); k.lock_on = on; return k; }
key_press repeated(key_press k) { k.repeat = true; return k; }

class KeyRules : public ::testing::TestWithParam<key_case> {
 protected:
  void SetUp() override {
    input::reset_for_tests();
    core::reset_errors_for_tests();
    core::run().stop_requested = false;
  }
};

TEST_P(KeyRules, ReachWaitsBufferAndRunState) {
  const key_case& c = GetParam();
  // The count is compared with its value just before the press, so earlier presses do not matter.
  const auto downs_before = input::key_down_count();
  input::on_key_press(c.key);
  EXPECT_EQ(input::key_down_count() != downs_before, c.ends_a_wait);
  // take_key removes what it returns; a single call is enough to tell whether the press was
  // buffered.
  EXPECT_EQ(input::take_key().has_value(), c.buffered);
  EXPECT_EQ(core::run().suspended.load(), c.suspends);
  // A suspending press also raises event_pending, while a stopping one leaves it at zero.
  EXPECT_EQ(event_pending.load() != 0, c.suspends);
  EXPECT_EQ(core::run().stop_requested.load(), c.stops);
}

// Several rows differ in one detail that changes the result. Caps Lock ends a wait when it turns
// on but not when it turns off. Ctrl makes Num Lock suspend like Pause, and makes Pause stop
// instead of suspend. F4 is an ordinary buffered key unless Alt is down, when it stops and is not
// buffered.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyRules,
    ::testing::Values(
        key_case{"Letter", make(key_kind::character, 'a'), true, true, false, false},
        key_case{"Enter", make(key_kind::character, 13), true, true, false, false},
        key_case{"F1", make(key_kind::key_code, input::key_codes::f1), true, true, false, false},
        key_case{"Left", make(key_kind::key_code, input::key_codes::left), true, true, false, false},
        key_case{"HeldKeyRepeat", repeated(make(key_kind::character, 'x')), true, true, false, false},
        key_case{"LoneShift", make(key_kind::modifier), true, false, false, false},
        key_case{"LoneCtrl", with_ctrl(make(key_kind::modifier)), true, false, false, false},
        key_case{"CapsLockOn", lock(key_kind::caps_lock, true), true, false, false, false},
        key_case{"CapsLockOff", lock(key_kind::caps_lock, false), false, false, false, false},
        key_case{"NumLockOn", lock(key_kind::num_lock, true), true, false, false, false},
        key_case{"ScrollLock", lock(key_kind::scroll_lock, true), false, false, false, false},
        key_case{"Pause", make(key_kind::pause), false, false, true, false},
        key_case{"CtrlNumLock", with_ctrl(lock(key_kind::num_lock, true)), false, false, true, false},
        key_case{"CtrlBreak", with_ctrl(make(key_kind::pause)), false, false, false, true},
        key_case{"AltF4", with_alt(make(key_kind::key_code, input::key_codes::f4)), false, false,
                 false, true},
        key_case{"PlainF4", make(key_kind::key_code, input::key_codes::f4), true, true, false,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST does not run the fixture's SetUp, so the input is reset by hand.
TEST(KeyRules, APressWhileSuspendedOnlyResumes) {
  input::reset_for_tests();
  input::on_key_press(make(key_kind::pause));
  ASSERT_TRUE(core::run().suspended.load());
  // Read after the pause, so the +1 below counts the resuming press alone.
  const auto downs = input::key_down_count();
  input::on_key_press(make(key_kind::character, 'q'));
  EXPECT_FALSE(core::run().suspended.load());
  EXPECT_EQ(input::key_down_count(), downs + 1);  // the resuming press ends a wait
  EXPECT_FALSE(input::take_key().has_value());    // but answers no prompt
}

TEST(KeyRules, KeyboardBufferKeepsOrderAndDiscardEmptiesIt) {
  input::reset_for_tests();
  for (char c : {'a', 'b', 'c'}) input::on_key_press(make(key_kind::character, c));
  // Getting 'a' first shows the order; 'b' and 'c' are still waiting for discard_keys to drop.
  EXPECT_EQ(input::take_key(), 'a');
  input::discard_keys();
  EXPECT_FALSE(input::take_key().has_value());
  for (int i = 0; i < 1000; ++i) input::on_key_press(make(key_kind::character, 'z'));
  int held = 0;
  while (input::take_key()) ++held;
  // Neither the exact capacity nor which presses survive is fixed here, just that some are kept
  // and some dropped.
  EXPECT_GT(held, 0);
  EXPECT_LT(held, 1000);  // bounded: a stuck key cannot grow it without end
}

}  // namespace
