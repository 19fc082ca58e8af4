/*
 * Holds the one backend pointer, null until install stores one.
 */
#include <atomic>

#include "runtime/window/backend.h"

namespace window {
namespace {
std::atomic<backend*> installed{nullptr};
}

void install(backend* b) { installed.store(b); }
backend* current() { return installed.load(); }

}  // namespace window
