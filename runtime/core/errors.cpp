/*
 * Turns a raised number into either an immediate end of the process or a recorded error. A
 * critical number shows its box, or goes to stderr, and ends the process; any other goes into
 * pending_error and sets event_pending, for check_events to act on later. The caption and
 * description tables serve both paths.
 */
#include "runtime/core/errors.h"

#include <cstdio>
#include <new>

#include "platform/runtime.h"
#include "runtime/core/process.h"
#include "runtime/window/backend.h"

std::atomic<std::int32_t> event_pending{0};
std::atomic<std::int32_t> pending_error{0};
double last_line_number = 0.0;

namespace core {

bool is_critical_error(std::int32_t number) {
  switch (number) {
    case 11: case 256: case 257: case 259: case 260: case 261: case 270: case 271:
      return true;
    default:
      return number >= 502 && number <= 518;
  }
}

std::string critical_caption(std::int32_t number) {
  if (number == 257) return "Critical Error #1";
  // 502 gives #2 and 518 gives #18; 257 takes #1 above.
  if (number >= 502 && number <= 518) return "Critical Error #" + std::to_string(number - 500);
  // These numbers are not critical: raise_error records them, and handle_pending_error shows this
  // caption in its OK-only box.
  if (number >= 300 && number <= 315) return "Critical Error #" + std::to_string(number);
  return "Critical Error";
}

std::string error_description(std::int32_t number) {
  if (number >= 502 && number <= 518) return "Out of memory";
  switch (number) {
    case 5: return "Illegal function call";
    case 11: return "Division by zero";
    case 53: return "File not found";
    case 75: return "Path/File access error";
    case 256: return "Out of stack space";
    case 257: return "Out of memory";
    case 258: return "Invalid handle";
    // Critical numbers of features this program does not use.
    case 259: return "Cannot find a valid screen mode";
    case 260: return "Invalid page";
    case 261: return "Cannot lock memory";
    case 270: return "Cannot start a thread";
    case 271: return "Cannot open a timer";
    default: return "Unprintable error";
  }
}

error_place& pending_error_place() {
  static error_place place;
  return place;
}

std::string program_name(const std::string& command_word) {
  // Either separator counts, so "a/b\c" gives "c"; a word ending in one gives an empty name.
  const auto slash = command_word.find_last_of("\\/");
  return slash == std::string::npos ? command_word : command_word.substr(slash + 1);
}

void reset_errors_for_tests() {
  pending_error.store(0);
  event_pending.store(0);
  last_line_number = 0.0;
  pending_error_place() = error_place{};
}

}  // namespace core

namespace {

[[noreturn]] void show_critical_and_end(std::int32_t number) {
  try {
    const std::string caption = core::critical_caption(number);
    const std::string text = core::error_description(number);
    window::backend* b = window::current();
    // With no backend, or when the box could not be shown, the message goes to stderr instead.
    if (!b || b->show_box(window::box_buttons::ok, caption, text) == window::box_answer::not_shown) {
      std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
  } catch (const std::bad_alloc&) {
    // No memory for the box: end all the same.
  }
  core::end_process(0);
}

}  // namespace

void raise_error(std::int32_t error_number) {
  if (core::is_critical_error(error_number)) show_critical_and_end(error_number);
  std::int32_t expected = 0;
  // Zero means that nothing is pending, so zero and negative numbers are recorded as 5.
  const std::int32_t recorded = error_number <= 0 ? 5 : error_number;
  // The first error recorded wins until it is handled.
  if (pending_error.compare_exchange_strong(expected, recorded)) event_pending.store(1);
}
