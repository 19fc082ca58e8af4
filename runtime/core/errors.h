// Error numbers: which are critical, their descriptions and box captions, and where the
// pending error was found. Needs nothing; the tables are constant and may be read by any thread.
#pragma once

#include <cstdint>
#include <string>

namespace core {

bool is_critical_error(std::int32_t number);
// The caption of the OK-only box that a critical error shows.
std::string critical_caption(std::int32_t number);
// The fixed text of a critical error, or the description of a recorded one.
std::string error_description(std::int32_t number);

// The place that check_events stored for the pending error (program thread).
struct error_place {
  std::uint32_t source_line = 0;
  std::uint32_t include_line = 0;
  std::string include_file;
};
error_place& pending_error_place();

// The program's name for the error box: the first word of the command line after its last
// '\' or '/'.
std::string program_name(const std::string& command_word);

// Tests: the recorded error and event flags back to their state at process start.
void reset_errors_for_tests();

}  // namespace core
