// Test seam of the program thread's end: what stop_program_thread does once it has parked.
// Needs process.h. Program thread.
#pragma once

#include <functional>

namespace core {

// Called by stop_program_thread right after it marks the program thread parked. Tests install a
// hook that throws to unwind the thread they drive; the default parks for good.
using park_hook = std::function<void()>;
void set_park_hook(park_hook hook);

}  // namespace core
