// Checks a JPEG's Huffman tables before stb_image sees them: stb_image overruns a table of more
// than 256 symbols and reads an undefined table's uninitialised memory (both found by fuzzing).
// Needs nothing. Pure functions: any thread.
#pragma once

#include "runtime/pictures/decode_result.h"

namespace pictures {

// Whether stb_image would read these bytes as JPEG: 0xFF, any further 0xFF fill, then 0xD8.
bool stb_reads_as_jpeg(byte_span bytes);

// False when a table holds more than 256 symbols, a scan names a table that no DHT segment
// defined before it, or a segment's length runs past the end. Stray bytes between segments are
// skipped the way stb_image skips them.
bool jpeg_huffman_tables_sound(byte_span bytes);

}  // namespace pictures
