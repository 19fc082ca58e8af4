// The static pool: storage that lives until the process ends, handed out in 8-byte steps from
// the current block; a request that does not fit starts a new, larger block.
// Needs raise_error (504 when no block can be had). Program thread only.
#pragma once

#include <cstddef>

namespace core {

// The current block's first byte and the address just past its last byte; both null before
// the first allocation. A procedure frame restores static_storage_position only within them.
unsigned char* static_block_start();
unsigned char* static_block_end();

// Tests: forget every block (they are freed) and make the next first block `first_block_size`
// bytes; and make every new block fail while `fail` is set.
void reset_static_storage_for_tests(std::size_t first_block_size);
void fail_static_blocks_for_tests(bool fail);

}  // namespace core
