/*
 * Feeds hand-made SDL key symbols to translate_key_down and checks the key press that comes back.
 * Tables cover the three families of result: characters with their code, key codes for function
 * and cursor keys, and modifiers and locks with code 0. Further tests look at the flags carried
 * along with a press, and at keys that give no press at all. No SDL window or event queue is
 * needed, since the translation works from the symbol, the modifier bits and the repeat flag
 * alone.
 */
#include "runtime/window/sdl/key_translation.h"

#include <gtest/gtest.h>

namespace window::sdl {
namespace {

using input::key_kind;
namespace codes = input::key_codes;

// Fields other than sym and mod stay zero, the scancode among them, so a translation that relied
// on the scancode would fail these tests.
SDL_Keysym keysym(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym k{};
  k.sym = sym;
  k.mod = mod;
  return k;
}

// One table row: the key and modifier bits going in, the kind and code expected out, and a name
// that labels a failure.
struct expected_press {
  const char* name;
  SDL_Keycode sym;
  Uint16 mod;
  key_kind kind;
  std::uint32_t code;
};

TEST(TranslateKeyDown, CharactersAsAPcKeyboardGivesThem) {
  // Caps Lock and Shift cancel each other on letters, so z with both gives a small z, while Caps
  // Lock alone leaves the digit 1 as it is. Shifted signs follow the US layout: 2 gives @. Keypad
  // digits and the point count as characters only with Num Lock on; the keypad plus and Enter need
  // no lock.
  const expected_press cases[] = {
      {"letter", SDLK_a, KMOD_NONE, key_kind::character, 'a'},
      {"shifted letter", SDLK_a, KMOD_LSHIFT, key_kind::character, 'A'},
      {"caps letter", SDLK_z, KMOD_CAPS, key_kind::character, 'Z'},
      {"caps and shift", SDLK_z, KMOD_CAPS | KMOD_RSHIFT, key_kind::character, 'z'},
      {"digit", SDLK_1, KMOD_NONE, key_kind::character, '1'},
      {"caps leaves digits", SDLK_1, KMOD_CAPS, key_kind::character, '1'},
      {"shifted digit", SDLK_1, KMOD_LSHIFT, key_kind::character, '!'},
      {"shifted 2", SDLK_2, KMOD_LSHIFT, key_kind::character, '@'},
      {"shifted quote", SDLK_QUOTE, KMOD_RSHIFT, key_kind::character, '"'},
      {"shifted backslash", SDLK_BACKSLASH, KMOD_LSHIFT, key_kind::character, '|'},
      {"shifted backquote", SDLK_BACKQUOTE, KMOD_LSHIFT, key_kind::character, '~'},
      {"space", SDLK_SPACE, KMOD_LSHIFT, key_kind::character, ' '},
      {"enter", SDLK_RETURN, KMOD_NONE, key_kind::character, 13},
      {"keypad enter", SDLK_KP_ENTER, KMOD_NONE, key_kind::character, 13},
      {"escape", SDLK_ESCAPE, KMOD_NONE, key_kind::character, 27},
      {"backspace", SDLK_BACKSPACE, KMOD_NONE, key_kind::character, 8},
      {"tab", SDLK_TAB, KMOD_LSHIFT, key_kind::character, 9},
      {"keypad plus", SDLK_KP_PLUS, KMOD_NONE, key_kind::character, '+'},
      {"keypad digit, num lock on", SDLK_KP_7, KMOD_NUM, key_kind::character, '7'},
      {"keypad point, num lock on", SDLK_KP_PERIOD, KMOD_NUM, key_kind::character, '.'},
  };
  for (const auto& c : cases) {
    const auto press = translate_key_down(keysym(c.sym, c.mod), false);
    // ASSERT stops the test here, as the lines below dereference the optional.
    ASSERT_TRUE(press.has_value()) << c.name;
    EXPECT_EQ(press->kind, c.kind) << c.name;
    EXPECT_EQ(press->code, c.code) << c.name;
  }
}

TEST(TranslateKeyDown, FunctionCursorAndEditingKeysGiveKeyCodes) {
  // The same keypad keys without Num Lock act as cursor and editing keys: 8 is up, 0 is insert and
  // the point is delete, with the codes of the separate keys.
  const expected_press cases[] = {
      {"F1", SDLK_F1, KMOD_NONE, key_kind::key_code, codes::f1},
      {"F10", SDLK_F10, KMOD_NONE, key_kind::key_code, codes::f10},
      {"F12", SDLK_F12, KMOD_NONE, key_kind::key_code, codes::f12},
      {"left", SDLK_LEFT, KMOD_NONE, key_kind::key_code, codes::left},
      {"page down", SDLK_PAGEDOWN, KMOD_NONE, key_kind::key_code, codes::page_down},
      {"insert", SDLK_INSERT, KMOD_NONE, key_kind::key_code, codes::insert},
      {"delete", SDLK_DELETE, KMOD_NONE, key_kind::key_code, codes::del},
      {"keypad 8, num lock off", SDLK_KP_8, KMOD_NONE, key_kind::key_code, codes::up},
      {"keypad 0, num lock off", SDLK_KP_0, KMOD_NONE, key_kind::key_code, codes::insert},
      {"keypad point, num lock off", SDLK_KP_PERIOD, KMOD_NONE, key_kind::key_code, codes::del},
  };
  for (const auto& c : cases) {
    const auto press = translate_key_down(keysym(c.sym, c.mod), false);
    ASSERT_TRUE(press.has_value()) << c.name;
    EXPECT_EQ(press->kind, c.kind) << c.name;
    EXPECT_EQ(press->code, c.code) << c.name;
  }
}

TEST(TranslateKeyDown, ModifiersAndLocksAreTheirOwnKinds) {
  // Left and right variants share one kind, and the code is 0 because the kind already says
  // everything.
  const expected_press cases[] = {
      {"left shift", SDLK_LSHIFT, KMOD_LSHIFT, key_kind::modifier, 0},
      {"right ctrl", SDLK_RCTRL, KMOD_RCTRL, key_kind::modifier, 0},
      {"left alt", SDLK_LALT, KMOD_LALT, key_kind::modifier, 0},
      {"caps lock", SDLK_CAPSLOCK, KMOD_CAPS, key_kind::caps_lock, 0},
      {"num lock", SDLK_NUMLOCKCLEAR, KMOD_NONE, key_kind::num_lock, 0},
      {"scroll lock", SDLK_SCROLLLOCK, KMOD_NONE, key_kind::scroll_lock, 0},
      {"pause", SDLK_PAUSE, KMOD_NONE, key_kind::pause, 0},
  };
  for (const auto& c : cases) {
    const auto press = translate_key_down(keysym(c.sym, c.mod), false);
    ASSERT_TRUE(press.has_value()) << c.name;
    EXPECT_EQ(press->kind, c.kind) << c.name;
    EXPECT_EQ(press->code, c.code) << c.name;
  }
}

TEST(TranslateKeyDown, LockStateIsTheStateAfterThePress) {
  EXPECT_TRUE(translate_key_down(keysym(SDLK_CAPSLOCK, KMOD_CAPS), false)->lock_on);
  // Num Lock's bit is set here, yet the answer is false: each lock key reads its own bit, not just
  // any lock bit.
  EXPECT_FALSE(translate_key_down(keysym(SDLK_CAPSLOCK, KMOD_NUM), false)->lock_on);
  EXPECT_TRUE(translate_key_down(keysym(SDLK_NUMLOCKCLEAR, KMOD_NUM), false)->lock_on);
  EXPECT_FALSE(translate_key_down(keysym(SDLK_NUMLOCKCLEAR, KMOD_CAPS), false)->lock_on);
  // Another lock's bit says nothing about a letter key's lock_on.
  EXPECT_FALSE(translate_key_down(keysym(SDLK_a, KMOD_CAPS), false)->lock_on);
}

TEST(TranslateKeyDown, CarriesModifierStateAndRepeat) {
  // Ctrl with Pause stays of kind pause and has the ctrl flag set; the session tests send that
  // same combination to end the program.
  const auto brk = translate_key_down(keysym(SDLK_PAUSE, KMOD_LCTRL), false);
  ASSERT_TRUE(brk.has_value());
  EXPECT_EQ(brk->kind, key_kind::pause);
  EXPECT_TRUE(brk->ctrl);
  EXPECT_FALSE(brk->alt);

  // Right Alt sets the same alt flag as the left one would, and F4 keeps its plain code.
  const auto alt_f4 = translate_key_down(keysym(SDLK_F4, KMOD_RALT), false);
  ASSERT_TRUE(alt_f4.has_value());
  EXPECT_EQ(alt_f4->code, codes::f4);
  EXPECT_TRUE(alt_f4->alt);
  EXPECT_FALSE(alt_f4->ctrl);

  // Repeat comes from the second argument, not from the symbol, and a repeated press is still
  // translated in full: x with Shift gives X.
  const auto held = translate_key_down(keysym(SDLK_x, KMOD_LSHIFT), true);
  ASSERT_TRUE(held.has_value());
  EXPECT_TRUE(held->repeat);
  EXPECT_TRUE(held->shift);
  EXPECT_EQ(held->code, static_cast<std::uint32_t>('X'));
  EXPECT_FALSE(translate_key_down(keysym(SDLK_x), false)->repeat);
}

TEST(TranslateKeyDown, KeysTheRuntimeDoesNotKnowAreNotReported) {
  // F13 lies just past the last function key in the table above. An empty optional, not a press
  // with code 0, is the sign for an unknown key.
  for (SDL_Keycode sym : {SDLK_PRINTSCREEN, SDLK_APPLICATION, SDLK_VOLUMEUP, SDLK_F13,
                          SDLK_UNKNOWN}) {
    EXPECT_FALSE(translate_key_down(keysym(sym), false).has_value()) << sym;
  }
}

}  // namespace
}  // namespace window::sdl
