// The content rules that pick a decoder: a file's first bytes, never its name, say which
// decoder is asked first. Needs nothing. Pure functions: any thread.
#pragma once

#include "runtime/pictures/decode_result.h"

namespace pictures {

// More than 7 bytes beginning with the PNG signature 89 50 4E 47 0D 0A 1A 0A.
bool looks_like_png(byte_span bytes);
// More than 5 bytes beginning with "BM" whose little-endian 32-bit value at offset 2 equals
// the number of bytes.
bool looks_like_bmp(byte_span bytes);
// More than 1 byte beginning with FF D8.
bool looks_like_jpeg(byte_span bytes);

}  // namespace pictures
