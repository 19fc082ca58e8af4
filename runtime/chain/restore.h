// The steps of a chained start: read the hand-over file, apply its screen records to the screen
// one by one, delete the file, enter its folder, drop the chain's suffix from the argument text.
// Needs raise_error and pending_error of the runtime's core, and the screen. Program thread only.
#pragma once

#include <string>

namespace chain {

// Changes nothing on a plain start. An error is raised with raise_error and, while one is
// pending, the later reads and the deletion are skipped (the descriptor is closed all the same);
// the folder read so far is still entered and the text still shortened.
void restore_from_handover(std::string& argument_text);

}  // namespace chain
