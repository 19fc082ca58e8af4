// The event check after statements, the error box, and parking the program thread at the end.
#include "runtime/core/events.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <thread>
#include <utility>

#include "platform/runtime.h"
#include "runtime/core/errors.h"
#include "runtime/core/process.h"
#include "runtime/core/program_info.h"
#include "runtime/core/wake_signal.h"
#include "runtime/window/backend.h"

namespace core {
namespace {
park_hook installed_park_hook;
}
void set_park_hook(park_hook hook) { installed_park_hook = std::move(hook); }
}  // namespace core

namespace {

constexpr auto suspended_poll = std::chrono::milliseconds(10);
constexpr auto parked_poll = std::chrono::milliseconds(16);

std::string format_caption(std::int32_t number) {
  return "Unhandled Error #" + std::to_string(static_cast<std::uint32_t>(number)) + " - " +
         core::program_name(core::info().command_word);
}

std::string format_text(std::int32_t number, std::uint32_t line) {
  return "Line: " + std::to_string(line) + " (in main module)\n" +
         core::error_description(number) + "\nContinue?";
}

}  // namespace

// Holds the program thread here while the run is suspended, then notes where a pending error was
// found and handles it.
void check_events(std::uint32_t source_line, std::uint32_t include_line,
                  const char* include_file) {
  // Cleared first, so a request made while this check runs is seen now or by the next one.
  event_pending.store(0);
  auto& run = core::run();
  // An acknowledged exit also enters the loop, so the thread parks even when nothing is suspended.
  while (run.suspended.load() || run.exit_acknowledged.load()) {
    if (run.exit_acknowledged.load()) stop_program_thread();
    std::this_thread::sleep_for(suspended_poll);
  }
  if (pending_error.load() != 0) {
    auto& place = core::pending_error_place();
    // Stored before the handler runs, because the box text takes its line number from here.
    place.source_line = source_line;
    place.include_line = include_line;
    // A std::string cannot be assigned a null pointer.
    place.include_file = include_file ? include_file : "";
    handle_pending_error();
  }
  // The program installs no key, device-button or timer handlers: nothing is queued for them.
}

// Numbers 300 to 315 get an OK-only box and end the process. For the others, No parks the thread,
// while any other answer, not_shown included, clears the error and lets the program go on.
void handle_pending_error() {
  const std::int32_t number = pending_error.load();
  if (number == 0) return;
  window::box_answer answer = window::box_answer::not_shown;
  try {
    const std::string caption = (number >= 300 && number <= 315)
                                    ? core::critical_caption(number)
                                    : format_caption(number);
    const bool ok_only = number >= 300 && number <= 315;
    std::string text = ok_only ? "Line: " + std::to_string(core::pending_error_place().source_line) +
                                     " (in main module)\n" + core::error_description(number)
                               : format_text(number, core::pending_error_place().source_line);
    if (window::backend* b = window::current()) {
      answer = b->show_box(ok_only ? window::box_buttons::ok : window::box_buttons::yes_no,
                           caption, text);
    }
    // Reached whether or not a box could be shown.
    if (ok_only) core::end_process(0);
  } catch (const std::bad_alloc&) {
    core::end_process(0);
  }
  if (answer == window::box_answer::no) {
    core::request_stop();
    stop_program_thread();
  }
  // Cleared only now: until this store, raise_error finds a non-zero value and drops any further
  // error.
  pending_error.store(0);
}

// Does not return: a caller relies on no program statement running after it. Only a hook that
// throws gets out.
void stop_program_thread() {
  auto& run = core::run();
  // Sets bit 0 and leaves the timer thread's bit as it is.
  run.stop_state.fetch_or(1);
  if (core::installed_park_hook) core::installed_park_hook();
  while (!run.exit_acknowledged.load()) std::this_thread::sleep_for(parked_poll);
  // Stays parked after the acknowledgement too, until the process ends around it.
  for (;;) std::this_thread::sleep_for(parked_poll);
}
