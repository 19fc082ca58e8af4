#include "runtime/display/redraw_request.h"

#include <atomic>

#include "runtime/core/wake_signal.h"

namespace display {
namespace {

std::atomic<bool> redraw_requested{false};

}  // namespace

void request_redraw() {
  // Set before the wake, so the step it causes sees the request.
  redraw_requested.store(true);
  core::display_wake().notify();
}

bool take_redraw_request() { return redraw_requested.exchange(false); }

}  // namespace display
