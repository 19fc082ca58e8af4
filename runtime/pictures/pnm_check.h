// Checks a binary PNM (P5/P6) header before stb_image sees it: stb_image reads 16-bit PNM past
// its own buffer (found by fuzzing) and leaves pixels uninitialised when the data is short.
// Needs nothing. Pure functions: any thread.
#pragma once

#include "runtime/pictures/decode_result.h"

namespace pictures {

// Whether stb_image would read these bytes as PNM: "P5" or "P6".
bool stb_reads_as_pnm(byte_span bytes);

// True for an 8-bit PNM whose pixel data is all there. Header numbers are read as stb_image
// reads them (whitespace and '#' comments between them), but without its overflow.
bool pnm_is_8_bit_and_complete(byte_span bytes);

}  // namespace pictures
