// The platform's view of the static pool's current block.
#include "platform/runtime.h"
#include "runtime/core/static_storage.h"

unsigned char* static_pool_block_start() { return const_cast<unsigned char*>(core::static_block_start()); }
unsigned char* static_pool_block_end() { return const_cast<unsigned char*>(core::static_block_end()); }
