// The steps around the program's statements: the statement boundary after each statement and
// the line-number step that opens each labelled line. Program thread.
#pragma once

#include <cstdint>

#include "platform/runtime.h"

namespace program {

enum class temporaries { kept, released };

// After a statement: release the temporaries it left registered (only statements that make
// strings do), then hand pending events to check_events with the statement's source line.
inline void statement_boundary(std::uint32_t source_line, temporaries release,
                               std::uint32_t saved_temporary_position) {
  if (release == temporaries::released) free_temporary_strings(saved_temporary_position, 0);
  if (event_pending.load(std::memory_order_relaxed) != 0) check_events(source_line, 0, nullptr);
}

// At the start of a labelled line: remember its label, then the same event check.
inline void line_number_step(double label, std::uint32_t source_line) {
  last_line_number = label;
  if (event_pending.load(std::memory_order_relaxed) != 0) check_events(source_line, 0, nullptr);
}

}  // namespace program
