#include "runtime/core/process.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <utility>

namespace core {
namespace {

std::mutex hook_mutex;
end_hook installed_hook;

}  // namespace

void set_end_hook(end_hook hook) {
  std::lock_guard lock(hook_mutex);
  installed_hook = std::move(hook);
}

void end_process(int code) {
  end_hook hook;
  {
    std::lock_guard lock(hook_mutex);
    hook = installed_hook;
  }
  if (hook) hook(code);
  // Other threads are parked or sleeping: leave without running static destructors under them.
  std::fflush(nullptr);
  _exit(code);
}

run_state& run() {
  static run_state state;
  return state;
}

}  // namespace core
