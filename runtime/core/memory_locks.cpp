// The pool of memory lock records behind new_memory_lock and free_memory_lock.
#include "runtime/core/memory_locks.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/runtime.h"

memory_lock* current_memory_lock = nullptr;

namespace core {
namespace {

constexpr std::size_t chunk_locks = 64;
constexpr std::int32_t error_out_of_memory = 257;

struct lock_pool {
  std::vector<std::unique_ptr<memory_lock[]>> chunks;  // fixed chunks: records never move
  std::vector<memory_lock*> released;  // capacity kept at the record count: pushing never allocates
  std::uint64_t last_id = 0;
  std::uint32_t live = 0;
  bool fail_growth = false;
};

// Never destroyed: what it holds stays valid (and reachable) until the process is gone.
lock_pool& pool() {
  static auto* state = new lock_pool;
  return *state;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "memory locks: %s\n", what);
  std::abort();
}

bool from_pool(const memory_lock* lock) {
  for (const auto& chunk : pool().chunks) {
    const memory_lock* first = chunk.get();
    if (lock >= first && lock < first + chunk_locks) return true;
  }
  return false;
}

bool grow() {
  lock_pool& p = pool();
  if (p.fail_growth) return false;
  try {
    p.chunks.reserve(p.chunks.size() + 1);
    p.released.reserve((p.chunks.size() + 1) * chunk_locks);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::unique_ptr<memory_lock[]> chunk(new (std::nothrow) memory_lock[chunk_locks]);
  if (!chunk) return false;
  // Handed out from the lowest address up.
  for (std::size_t i = chunk_locks; i-- > 0;) p.released.push_back(&chunk[i]);
  p.chunks.push_back(std::move(chunk));
  return true;
}

}  // namespace

std::uint32_t live_memory_locks() { return pool().live; }

void reset_memory_locks_for_tests(bool fail_growth) {
  lock_pool& p = pool();
  for (auto& chunk : p.chunks) {
    for (std::size_t i = 0; i < chunk_locks; ++i) {
      if (chunk[i].id != 0 && chunk[i].type == memory_lock_owned_block) std::free(chunk[i].owned_block);
    }
  }
  p.chunks.clear();
  p.released.clear();
  p.last_id = 0;
  p.live = 0;
  p.fail_growth = fail_growth;
  current_memory_lock = nullptr;
}

}  // namespace core

void new_memory_lock() {
  core::lock_pool& p = core::pool();
  if (p.released.empty() && !core::grow()) {
    raise_error(core::error_out_of_memory);
    core::fail("a critical error came back from raise_error");
  }
  memory_lock* lock = p.released.back();
  p.released.pop_back();
  // Type and owned block stay as the last holder left them; the caller sets the type.
  lock->id = ++p.last_id;
  ++p.live;
  current_memory_lock = lock;
}

void free_memory_lock(memory_lock* lock) {
  core::lock_pool& p = core::pool();
  if (lock == nullptr || !core::from_pool(lock)) core::fail("not a record of the lock pool");
  if (lock->id == 0) core::fail("memory lock released twice");
  lock->id = 0;
  if (lock->type == memory_lock_owned_block) {
    std::free(lock->owned_block);
    lock->owned_block = nullptr;  // a later holder must not free it again
  }
  p.released.push_back(lock);  // within the reserved capacity
  --p.live;
}
