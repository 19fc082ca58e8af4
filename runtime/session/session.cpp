// Process start, the runtime's three threads, and the orderly end.
#include "runtime/session/session.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/runtime.h"
#include "runtime/core/errors.h"
#include "runtime/core/process.h"
#include "runtime/core/program_info.h"
#include "runtime/core/wake_signal.h"
#include "runtime/display/frame_builder.h"
#include "runtime/screen/lifecycle.h"
#include "runtime/screen/open_files.h"
#include "runtime/screen/window_caption.h"

namespace session {
namespace {

// Frames are built at most every two 16 ms display periods; between changes the thread sleeps.
constexpr auto build_period = std::chrono::milliseconds(32);
constexpr auto idle_backstop = std::chrono::seconds(1);
constexpr auto end_poll = std::chrono::milliseconds(16);

void record_program(int argc, char** argv, const options& opts) {
  auto& info = core::info();
  info.command_word = argc > 0 && argv[0] ? argv[0] : "";
  info.argument_text.clear();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) info.argument_text += ' ';
    info.argument_text += argv[i];
  }
  std::error_code ec;
  info.starting_folder = std::filesystem::current_path(ec).string();
  // The executable's own folder, from the kernel rather than argv[0], which may be anything.
  if (!opts.program_folder.empty()) {
    info.program_folder = opts.program_folder;
  } else {
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    info.program_folder = ec ? info.starting_folder : exe.parent_path().string();
  }
  if (chdir(info.program_folder.c_str()) != 0) info.program_folder = info.starting_folder;
}

void program_thread() { main_routine(nullptr); }

// Never destroyed: the timer thread may still wait on it while the process exits.
core::wake_signal& timer_wake() {
  static auto* signal = new core::wake_signal;
  return *signal;
}

// This program has no timers; the thread only takes part in the orderly end.
void timer_thread() {
  auto& run = core::run();
  timer_wake().wait_until(std::chrono::steady_clock::time_point::max(),
                          [&] { return run.exit_acknowledged.load(); });
  run.stop_state.fetch_or(2);
}

[[noreturn]] void orderly_end() {
  auto& run = core::run();
  run.exit_acknowledged.store(true);
  event_pending.store(1);
  timer_wake().notify();
  core::program_wake().notify();
  while (run.stop_state.load() != 3) std::this_thread::sleep_for(end_poll);
  screen::close_all_files();
  core::end_process(0);
}

void display_thread() {
  auto& run = core::run();
  auto& wake = core::display_wake();
  const auto ending = [&] { return run.stop_requested.load() || run.close_requested.load(); };
  display::frame_builder builder;
  for (;;) {
    const std::uint64_t seen = wake.generation();
    if (ending()) orderly_end();
    builder.tick();
    const auto built = std::chrono::steady_clock::now();
    wake.wait_until(built + build_period, ending);
    wake.wait_until(seen, std::chrono::steady_clock::now() + idle_backstop, ending);
  }
}

}  // namespace

void run(int argc, char** argv, window::backend& backend) { run(argc, argv, backend, options{}); }

void run(int argc, char** argv, window::backend& backend, const options& opts) {
  record_program(argc, argv, opts);
  window::install(&backend);
  screen::initialise();

  std::thread(program_thread).detach();
  std::thread(timer_thread).detach();
  std::thread(display_thread).detach();

  std::string error;
  if (!backend.open(640, 400, screen::held_caption(), error)) {
    // The window layer's own prefix for its fatal errors.
    std::fprintf(stderr, "freeglut (%s): %s\n", core::program_name(core::info().command_word).c_str(), error.c_str());
    core::end_process(1);
  }
  // A caption set while the window was opening is held, not yet shown.
  backend.set_caption(screen::held_caption());
  backend.run();
  // A backend whose loop ends leaves the end to the display thread.
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

}  // namespace session
