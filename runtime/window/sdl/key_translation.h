// SDL key-down events into the runtime's key presses, as a PC keyboard would report them.
// Needs SDL's key symbols and input's key_press. Pure function; any thread.
#pragma once

#include <SDL_keyboard.h>

#include <optional>

#include "runtime/input/keys.h"

namespace window::sdl {

// The press for a key that went down with modifier state `keysym.mod` (the state after the
// press, so a lock key's own bit says whether it is now on); nothing for keys the runtime does
// not know (Print Screen, media keys, ...).
std::optional<input::key_press> translate_key_down(const SDL_Keysym& keysym, bool repeat);

}  // namespace window::sdl
