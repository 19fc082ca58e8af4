// The files that the program has open. Needs nothing yet. Program thread, or the display
// thread at the orderly end once the program thread is parked.
#pragma once

namespace screen {

// Closes every file that the program has open. The program opens none of its own yet, so
// there is no file table and nothing to close.
void close_all_files();

}  // namespace screen
