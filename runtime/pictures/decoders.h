// The decoder adapters: each takes a whole file's bytes and gives a BGRA picture or a refusal
// prefixed by its subject ("png: ..."). Needs TurboJPEG, libspng, stb_image and screen's
// allocate_pixels. Any thread (each call keeps its own decoder state).
#pragma once

#include "runtime/pictures/decode_result.h"

namespace pictures {

// PNG through libspng: every colour type and bit depth, palettes, tRNS, interlacing.
decode_result decode_png(byte_span bytes, const decode_limits& limits);
// Uncompressed 24- and 32-bit BMP (BI_RGB), bottom-up or top-down; anything else refused.
decode_result decode_bmp(byte_span bytes, const decode_limits& limits);
// Three-component colour JPEG through TurboJPEG, alpha 255; grayscale and CMYK refused.
decode_result decode_jpeg(byte_span bytes, const decode_limits& limits);
// Whatever stb_image takes, asked for four channels.
decode_result decode_with_stb(byte_span bytes, const decode_limits& limits);

}  // namespace pictures
