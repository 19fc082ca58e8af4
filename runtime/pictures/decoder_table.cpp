/*
 * Picks a decoder by content and falls back to the last table entry when no rule claims the bytes
 * or the chosen decoder refuses them.
 */
#include "runtime/pictures/decoder_table.h"

#include <array>

#include "runtime/pictures/content_rules.h"
#include "runtime/pictures/decoders.h"

namespace pictures {
namespace {

bool claims_anything(byte_span) { return true; }

// The catch-all must stay last: decode_picture takes back() as its fallback and searches only the
// entries before it.
constexpr std::array<decoder_adapter, 4> adapters{{
    {"png", looks_like_png, decode_png},
    {"bmp", looks_like_bmp, decode_bmp},
    {"jpeg", looks_like_jpeg, decode_jpeg},
    {"stb", claims_anything, decode_with_stb},
}};

}  // namespace

std::span<const decoder_adapter> decoder_table() { return adapters; }

decode_result decode_picture(byte_span bytes, const decode_limits& limits) {
  const decoder_adapter& fallback = adapters.back();
  std::string refusals;
  for (const decoder_adapter& adapter : decoder_table().first(adapters.size() - 1)) {
    if (!adapter.claims(bytes)) continue;
    decode_result result = adapter.decode(bytes, limits);
    if (result) return result;
    // Kept so that, if the fallback fails as well, the message holds both reasons, joined by "; ".
    refusals = result.refusal + "; ";
    break;  // the rules are exclusive: only one adapter can claim a file
  }
  decode_result result = fallback.decode(bytes, limits);
  if (!result) result.refusal = refusals + result.refusal;
  return result;
}

}  // namespace pictures
