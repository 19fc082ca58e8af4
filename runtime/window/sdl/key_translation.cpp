/*
 * Turns one SDL key-down into at most one key press, using only the key symbol and modifier bits
 * passed in. The public function offers the symbol to five lookups in turn: modifier and lock
 * keys, keys reported by code, the keypad, control characters, then printable ones. Each lookup
 * answers with nothing when the key is not its own, which passes the key on to the next. The first
 * answer fixes the kind and code, and the modifier and repeat flags are added at the end for
 * whichever lookup matched.
 */
#include "runtime/window/sdl/key_translation.h"

#include <cstdint>
#include <string_view>

namespace window::sdl {
namespace {

namespace codes = input::key_codes;

// Keypad 5 with Num Lock off: the keyboard buffer's code for the centre key.
constexpr std::uint32_t keypad_centre = 0x4C00;

// The character a shifted key gives on a US PC keyboard, for the unshifted character.
char shifted_us(char c) {
  // The two strings run in parallel, so a character's index in one finds its partner in the other:
  // '2' is at index 1, which gives '@'. Keep them the same length and order when editing. A
  // character not listed, such as space, comes back unchanged.
  constexpr std::string_view plain = "1234567890-=[]\\;',./`";
  constexpr std::string_view shifted = "!@#$%^&*()_+{}|:\"<>?~";
  const auto at = plain.find(c);
  return at == std::string_view::npos ? c : shifted[at];
}

// Accepts only symbols 32 to 126. SDL sets a high bit in the symbols of keys that have no
// character, so those fall out here, as does Delete (127).
std::optional<std::uint32_t> printable_character(SDL_Keycode sym, bool shift, bool caps) {
  if (sym < 32 || sym > 126) return std::nullopt;
  auto c = static_cast<char>(sym);
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z') {
    // Shift and Caps Lock cancel each other for letters: 'a' with one of them gives 'A', with both
    // gives 'a'. Digits and punctuation heed Shift alone.
    if (shift != caps) c = static_cast<char>(c - 'a' + 'A');
  } else if (shift) {
    c = shifted_us(c);
  }
  return static_cast<std::uint8_t>(c);
}

// The keypad operators belong here because their SDL symbols lie outside the printable range; they
// give the same character whatever Num Lock or Shift says.
std::optional<std::uint32_t> control_character(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_KP_DIVIDE: return '/';
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_PLUS: return '+';
    default: return std::nullopt;
  }
}

std::optional<std::uint32_t> key_code(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_F1: return codes::f1;
    case SDLK_F2: return codes::f2;
    case SDLK_F3: return codes::f3;
    case SDLK_F4: return codes::f4;
    case SDLK_F5: return codes::f5;
    case SDLK_F6: return codes::f6;
    case SDLK_F7: return codes::f7;
    case SDLK_F8: return codes::f8;
    case SDLK_F9: return codes::f9;
    case SDLK_F10: return codes::f10;
    case SDLK_F11: return codes::f11;
    case SDLK_F12: return codes::f12;
    case SDLK_HOME: return codes::home;
    case SDLK_UP: return codes::up;
    case SDLK_PAGEUP: return codes::page_up;
    case SDLK_LEFT: return codes::left;
    case SDLK_RIGHT: return codes::right;
    case SDLK_END: return codes::end;
    case SDLK_DOWN: return codes::down;
    case SDLK_PAGEDOWN: return codes::page_down;
    case SDLK_INSERT: return codes::insert;
    case SDLK_DELETE: return codes::del;
    default: return std::nullopt;
  }
}

// Keypad digits and the decimal point: characters with Num Lock on, the cursor block's keys
// with it off.
std::optional<input::key_press> keypad_key(SDL_Keycode sym, bool num_lock) {
  struct keypad_entry {
    SDL_Keycode sym;
    char digit;
    std::uint32_t code;
  };
  static constexpr keypad_entry table[] = {
      {SDLK_KP_0, '0', codes::insert},    {SDLK_KP_1, '1', codes::end},
      {SDLK_KP_2, '2', codes::down},      {SDLK_KP_3, '3', codes::page_down},
      {SDLK_KP_4, '4', codes::left},      {SDLK_KP_5, '5', keypad_centre},
      {SDLK_KP_6, '6', codes::right},     {SDLK_KP_7, '7', codes::home},
      {SDLK_KP_8, '8', codes::up},        {SDLK_KP_9, '9', codes::page_up},
      {SDLK_KP_PERIOD, '.', codes::del},
  };
  for (const auto& entry : table) {
    if (entry.sym != sym) continue;
    input::key_press press;
    // Num Lock alone decides: keypad 7 is the character '7' (55) with it on and the Home code with
    // it off. Shift does not swap the two.
    if (num_lock) {
      press.kind = input::key_kind::character;
      press.code = static_cast<std::uint8_t>(entry.digit);
    } else {
      press.kind = input::key_kind::key_code;
      press.code = entry.code;
    }
    return press;
  }
  return std::nullopt;
}

std::optional<input::key_kind> special_kind(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_MODE:  // AltGr on layouts that have one
    case SDLK_LGUI:
    case SDLK_RGUI: return input::key_kind::modifier;
    case SDLK_CAPSLOCK: return input::key_kind::caps_lock;
    case SDLK_NUMLOCKCLEAR: return input::key_kind::num_lock;
    case SDLK_SCROLLLOCK: return input::key_kind::scroll_lock;
    case SDLK_PAUSE: return input::key_kind::pause;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<input::key_press> translate_key_down(const SDL_Keysym& keysym, bool repeat) {
  const SDL_Keycode sym = keysym.sym;
  const auto mod = keysym.mod;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool caps = (mod & KMOD_CAPS) != 0;
  const bool num = (mod & KMOD_NUM) != 0;

  std::optional<input::key_press> press;
  // No symbol is claimed by more than one of these lookups, so their order does not affect the
  // result. A key added to two of them would go to the earlier one.
  if (auto kind = special_kind(sym)) {
    press.emplace();
    press->kind = *kind;
    if (*kind == input::key_kind::caps_lock) press->lock_on = caps;
    if (*kind == input::key_kind::num_lock) press->lock_on = num;
  } else if (auto code = key_code(sym)) {
    press.emplace();
    press->kind = input::key_kind::key_code;
    press->code = *code;
  } else if (auto pad = keypad_key(sym, num)) {
    press = pad;
  } else if (auto control = control_character(sym)) {
    press.emplace();
    press->kind = input::key_kind::character;
    press->code = *control;
  } else if (auto printable = printable_character(sym, shift, caps)) {
    press.emplace();
    press->kind = input::key_kind::character;
    press->code = *printable;
  }
  if (!press) return std::nullopt;
  // Ctrl and Alt are only flagged and never alter the code: Ctrl+C arrives as 'c' (99) with ctrl
  // set, not as character 3.
  press->shift = shift;
  press->ctrl = (mod & KMOD_CTRL) != 0;
  press->alt = (mod & KMOD_ALT) != 0;
  press->repeat = repeat;
  return press;
}

}  // namespace window::sdl
