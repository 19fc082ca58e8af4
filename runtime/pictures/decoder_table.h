// The table of decoder adapters in the order the content rules try them, and the one entry
// point that turns a file's bytes into a picture. Needs decoders.h and content_rules.h.
// Pure (bytes in, picture or refusal out): any thread.
#pragma once

#include <span>
#include <string_view>

#include "runtime/pictures/decode_result.h"

namespace pictures {

struct decoder_adapter {
  std::string_view subject;         // "png", "bmp", "jpeg", "stb"
  bool (*claims)(byte_span bytes);  // its content rule
  decode_result (*decode)(byte_span bytes, const decode_limits& limits);
};

// PNG, BMP, JPEG, then stb_image, which claims everything and is also asked when the decoder
// that claimed the bytes refuses them.
std::span<const decoder_adapter> decoder_table();

// The first adapter whose rule claims the bytes; if it refuses (or none claims), stb_image.
// The refusal of a failed decode names every adapter that was asked.
decode_result decode_picture(byte_span bytes, const decode_limits& limits = {});

}  // namespace pictures
