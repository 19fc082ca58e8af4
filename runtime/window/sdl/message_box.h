// Message boxes through SDL: Yes/No (Return answers Yes, Escape No) or OK, owned by the window
// and centred over it. Needs SDL and box_placement. Any thread but the one running the window's
// event loop, which keeps presenting while the box waits for its answer.
#pragma once

#include <SDL_video.h>

#include <string>

#include "runtime/window/backend.h"

namespace window::sdl {

// `owner` may be null (no window yet); `owner_xwindow` is its X11 window, 0 when unknown.
// Caption and text are bytes as the runtime has them (see box_text_to_utf8).
box_answer show_message_box(SDL_Window* owner, unsigned long owner_xwindow, box_buttons buttons,
                            const std::string& caption, const std::string& text);

// The answer for SDL's result and button id. A box closed through the window manager (button
// id -1) is read as the Escape key's answer: the person saw the box and dismissed it.
box_answer read_box_result(box_buttons buttons, int result, int button_id);

}  // namespace window::sdl
