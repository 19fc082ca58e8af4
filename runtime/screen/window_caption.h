// The caption that set_window_caption holds for the window. Needs nothing else of the screen.
// held_caption: any thread (the session reads it to open the window); set on the program thread.
#pragma once

#include <string>

namespace screen {

// The caption held by the last set_window_caption, or "Untitled" when none was set.
std::string held_caption();

// Tests: forget the held caption.
void reset_caption_for_tests();

}  // namespace screen
