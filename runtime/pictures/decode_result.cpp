/*
 * Builds the refusals and empty picture buffers that decoders return. allocate_picture repeats the
 * size_refusal check itself, so a decoder need not call it first.
 */
#include "runtime/pictures/decode_result.h"

#include <algorithm>
#include <utility>

namespace pictures {

decode_result refuse(std::string reason) {
  decode_result result;
  result.refusal = std::move(reason);
  return result;
}

std::string size_refusal(const char* subject, std::uint64_t width, std::uint64_t height,
                         const decode_limits& limits) {
  if (width == 0 || height == 0) return std::string(subject) + ": empty picture";
  // A caller's limit can lower the built-in maximum but not raise it.
  const std::uint64_t cap = std::min(limits.max_pixels, screen::max_pixels);
  std::uint64_t pixels = 0;
  // A wrapped product could look small, so overflow counts as too large. Negative sides arrive
  // here as huge unsigned values and are refused too. The INT32_MAX tests keep the casts in
  // allocate_picture lossless.
  if (__builtin_mul_overflow(width, height, &pixels) || pixels > cap || width > INT32_MAX ||
      height > INT32_MAX) {
    return std::string(subject) + ": picture too large";
  }
  return {};
}

decode_result allocate_picture(const char* subject, std::uint64_t width, std::uint64_t height,
                               const decode_limits& limits) {
  if (std::string reason = size_refusal(subject, width, height, limits); !reason.empty()) {
    return refuse(std::move(reason));
  }
  decode_result result;
  result.picture =
      screen::allocate_pixels(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  if (!result.picture) return refuse(std::string(subject) + ": out of memory");
  return result;
}

}  // namespace pictures
