// A procedure with an empty body that nothing calls, with the frame every procedure runs:
// a scope lock for the call, and the static pool and conventional stack given back on return.
#include <cstdint>
#include <functional>

#include "platform/runtime.h"

void empty_procedure() {
  unsigned char* const saved_static_position = static_storage_position;
  const std::uint32_t saved_stack_position = conventional_stack_position;
  new_memory_lock();
  memory_lock* const scope_lock = current_memory_lock;
  scope_lock->type = memory_lock_scope;

  free_memory_lock(scope_lock);
  // When the pool moved on to a new block during the call, the saved place is in an old one.
  unsigned char* const block_start = static_pool_block_start();
  unsigned char* const block_end = static_pool_block_end();
  const bool in_current_block =
      std::less_equal<const unsigned char*>{}(block_start, saved_static_position) &&
      std::less_equal<const unsigned char*>{}(saved_static_position, block_end);
  static_storage_position = in_current_block ? saved_static_position : block_start;
  conventional_stack_position = saved_stack_position;
}
