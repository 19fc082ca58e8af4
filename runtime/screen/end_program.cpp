// end_program: the closing prompt, then a wait for a key or for the end of the run.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/runtime.h"
#include "runtime/core/process.h"
#include "runtime/core/wake_signal.h"
#include "runtime/input/keys.h"
#include "runtime/screen/closing_prompt.h"
#include "runtime/screen/open_files.h"
#include "runtime/screen/screen_state.h"
#include "runtime/screen/text_output.h"

namespace screen {
namespace {

constexpr auto key_poll = std::chrono::milliseconds(100);
constexpr char prompt_text[] = "Press any key to continue";

}  // namespace

bool write_closing_prompt() {
  if (pending_error.load() != 0) return false;
  bool view_set = false;
  {
    auto& s = current();
    std::lock_guard lock(s.mutex);
    s.write = s.shown;
    const std::int32_t bottom = full_text_rows(*s.write);
    view_set = set_text_view(*s.write, bottom, bottom);
  }
  if (!view_set) {
    raise_error(5);
    return false;
  }
  // The new line scrolls the one-row view, which blanks the row for the prompt.
  string_descriptor empty{};
  print_string(&empty, 1);
  string_descriptor prompt{};
  prompt.text = const_cast<char*>(prompt_text);
  prompt.length = static_cast<std::int32_t>(std::strlen(prompt_text));
  prompt.flags = string_flag_read_only;
  print_string(&prompt, 0);
  return pending_error.load() == 0;
}

std::uint64_t closing_wait_passes() { return current().closing_wait_passes.load(); }

}  // namespace screen

void end_program() {
  screen::close_all_files();
  const bool prompted = screen::write_closing_prompt();
  // Keys typed before the prompt do not answer it. Without a prompt no key is read at all, and
  // only the end of the run (a close) ends the wait.
  if (prompted) input::discard_keys();
  auto& run = core::run();
  auto& passes = screen::current().closing_wait_passes;
  for (;;) {
    passes.fetch_add(1);
    if (run.exit_acknowledged.load()) stop_program_thread();
    if (prompted && input::take_key()) {
      core::request_stop();
      stop_program_thread();
    }
    std::this_thread::sleep_for(screen::key_poll);
  }
}
