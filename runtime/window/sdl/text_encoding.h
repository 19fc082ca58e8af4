// Text conversions for the window system: the runtime's single-byte Latin-1 text into the UTF-8
// that SDL and X11 expect. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace window::sdl {

// Every byte is one Latin-1 character.
std::string latin1_to_utf8(std::string_view latin1);

bool is_valid_utf8(std::string_view bytes);

// Box texts mix runtime text (Latin-1) with file names from the command line (UTF-8 here):
// text that is already valid UTF-8 is kept, anything else is read as Latin-1.
std::string box_text_to_utf8(std::string_view bytes);

}  // namespace window::sdl
