// The platform's view of the static pool's current block.
#include "platform/runtime.h"
#include "runtime/core/static_storage.h"

unsigned char* static_pool_block_start() { return core::static_block_start(); }
unsigned char* static_pool_block_end() { return core::static_block_end(); }
