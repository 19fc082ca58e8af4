// Replaces the program's global operator new and delete (plain, array and nothrow forms) with
// ones over malloc that remember the largest size asked for.
#include "tests/unit/chain/allocation_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// One maximum for the whole program, raised by whichever thread allocates.
std::atomic<std::size_t> largest{0};

// Raises the maximum without a lock. A failed exchange reloads `seen`, so the loop ends once this
// size is stored or another thread has stored one at least as large.
void note(std::size_t size) {
  std::size_t seen = largest.load(std::memory_order_relaxed);
  while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
}

// Notes the size before calling malloc, so a request that fails counts too. Size 0 asks for one
// byte, because malloc(0) may return null, which the callers would take for failure.
void* take(std::size_t size) noexcept {
  note(size);
  return std::malloc(size == 0 ? 1 : size);
}

void* take_or_throw(std::size_t size) {
  if (void* p = take(size)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace chain_test {

// Reset just before the code being measured and read just after it: allocations by the test itself
// in between count as well.
void reset_largest_allocation() { largest.store(0); }
std::size_t largest_allocation() { return largest.load(); }

}  // namespace chain_test

// Each form of new ends in malloc, which is what lets each delete below pass its pointer to free.
void* operator new(std::size_t size) { return take_or_throw(size); }
void* operator new[](std::size_t size) { return take_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return take(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return take(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
