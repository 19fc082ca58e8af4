// The static pool behind allocate_static_storage. Blocks are never freed while the process
// runs: the program keeps pointers into them for its whole life.
#include "runtime/core/static_storage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/runtime.h"

unsigned char* static_storage_position = nullptr;
std::uint32_t conventional_stack_position = 65536;

namespace core {
namespace {

constexpr std::size_t default_first_block = 64 * 1024;
constexpr std::size_t alignment = 8;
constexpr std::int32_t error_no_block = 504;

struct static_pool {
  std::vector<unsigned char*> blocks;  // every block taken, the current one last
  unsigned char* start = nullptr;
  unsigned char* end = nullptr;
  std::size_t first_block_size = default_first_block;
  bool fail_blocks = false;
};

// Never destroyed: what it holds stays valid (and reachable) until the process is gone.
static_pool& pool() {
  static auto* state = new static_pool;
  return *state;
}

[[noreturn]] void no_block() {
  raise_error(error_no_block);
  std::fprintf(stderr, "static storage: a critical error came back from raise_error\n");
  std::abort();
}

// Makes a block of at least `needed` bytes current; the old one stays where it is.
void start_new_block(std::size_t needed) {
  static_pool& p = pool();
  const std::size_t current = static_cast<std::size_t>(p.end - p.start);
  const std::size_t size = std::max({needed, p.first_block_size, current * 2});
  if (p.fail_blocks) no_block();
  try {
    p.blocks.reserve(p.blocks.size() + 1);
  } catch (const std::bad_alloc&) {
    no_block();
  }
  // malloc's alignment (16 on x86-64) covers the 8 bytes promised.
  auto* block = static_cast<unsigned char*>(std::malloc(size));
  if (block == nullptr) no_block();
  p.blocks.push_back(block);
  p.start = block;
  p.end = block + size;
  static_storage_position = block;
}

}  // namespace

unsigned char* static_block_start() { return pool().start; }
unsigned char* static_block_end() { return pool().end; }

void reset_static_storage_for_tests(std::size_t first_block_size) {
  static_pool& p = pool();
  for (unsigned char* block : p.blocks) std::free(block);
  p.blocks.clear();
  p.start = nullptr;
  p.end = nullptr;
  p.first_block_size = std::max<std::size_t>(first_block_size, alignment);
  p.fail_blocks = false;
  static_storage_position = nullptr;
}

void fail_static_blocks_for_tests(bool fail) { pool().fail_blocks = fail; }

}  // namespace core

void* allocate_static_storage(std::uint32_t size) {
  const std::size_t rounded = (std::size_t{size} + core::alignment - 1) & ~(core::alignment - 1);
  unsigned char* const start = core::static_block_start();
  unsigned char* const end = core::static_block_end();
  if (start == nullptr || static_storage_position < start || static_storage_position > end) {
    // No block yet, or a position that left the block (only a frame moves it): the first
    // case is normal; the second must never hand out storage outside the pool.
    if (start != nullptr) {
      std::fprintf(stderr, "static storage: position outside the current block\n");
      std::abort();
    }
    core::start_new_block(rounded);
  } else if (static_cast<std::size_t>(end - static_storage_position) < rounded) {
    core::start_new_block(rounded);
  }
  void* storage = static_storage_position;
  static_storage_position += rounded;
  return storage;
}
