// Runs the whole program — session, runtime, main routine — in a forked child with the headless
// backend, while a driver thread in the child plays the user and reports what it saw.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "runtime/window/headless/headless_backend.h"

namespace session_test {

// What the driver may do: report lines (checked by the parent) and wait on the window.
struct driver_context {
  window::headless_backend& window;
  void report(const std::string& line) const;
  // Waits (generously) for `condition`; reports "timeout: <what>" when it never held.
  bool wait_for(const std::string& what, const std::function<bool()>& condition) const;
  int report_fd;
};

struct outcome {
  bool exited = false;      // ended by itself (not killed at the deadline)
  int exit_code = -1;
  std::vector<std::string> reports;
  std::string standard_error;
  bool reported(const std::string& line) const;
};

struct child_setup {
  std::vector<std::string> arguments;   // after the program's own name
  std::string program_folder;           // where image.jpg is looked for
  std::vector<window::box_answer> box_answers;
  bool fail_open = false;
};

outcome run_program(const child_setup& setup,
                    const std::function<void(const driver_context&)>& driver,
                    std::chrono::seconds deadline = std::chrono::seconds(120));

}  // namespace session_test
