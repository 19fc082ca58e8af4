// Setting up the screen runtime's state at process start. Needs screen state.
// initialise: main thread, before the program thread starts. reset_for_tests: tests only,
// while no other thread uses the screen.
#pragma once

namespace screen {

// Builds the image table and the start-up text screen.
void initialise();

// The state of a fresh start: the start-up text screen and an empty image table.
void reset_for_tests();

}  // namespace screen
