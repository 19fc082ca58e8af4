// Process start and the orderly end: builds the runtime's tables, starts the program, timer and
// display threads, opens the window and runs its event loop. Main thread only.
#pragma once

#include <string>

#include "runtime/window/backend.h"

namespace session {

struct options {
  // The folder made current at start; empty: the executable's own folder (tests pick a scratch one).
  std::string program_folder;
};

// Never returns: the process ends through core::end_process.
[[noreturn]] void run(int argc, char** argv, window::backend& backend);
[[noreturn]] void run(int argc, char** argv, window::backend& backend, const options& opts);

}  // namespace session
