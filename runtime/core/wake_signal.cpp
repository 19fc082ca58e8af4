#include "runtime/core/wake_signal.h"

#include "runtime/core/process.h"

namespace core {

// Never destroyed: threads may still wait on them while the process exits.
wake_signal& program_wake() {
  static auto* signal = new wake_signal;
  return *signal;
}

wake_signal& display_wake() {
  static auto* signal = new wake_signal;
  return *signal;
}

void request_stop() {
  run().stop_requested.store(true);
  display_wake().notify();
  program_wake().notify();
}

void request_close() {
  run().close_requested.store(true);
  display_wake().notify();
  program_wake().notify();
}

}  // namespace core
