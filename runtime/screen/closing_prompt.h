// The end statement's closing prompt on the bottom text row of the page shown, and a view of
// its key wait for tests. Needs screen state, text output. Program thread (the count: any).
#pragma once

#include <cstdint>

namespace screen {

// Makes the page shown the write page, makes its bottom text row the only row of the text view
// and prints the empty string with a new line, then "Press any key to continue", in the current
// colours. False when nothing was printed: an error was pending, or the page has no full text
// row (error 5 is then recorded).
bool write_closing_prompt();

// How many passes the end statement's key wait has made.
std::uint64_t closing_wait_passes();

}  // namespace screen
