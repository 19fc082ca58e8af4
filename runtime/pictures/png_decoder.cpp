#include <spng.h>

#include <memory>

#include "runtime/pictures/decoders.h"
#include "runtime/pictures/swizzle.h"

namespace pictures {
namespace {

struct spng_closer {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using spng_decoder = std::unique_ptr<spng_ctx, spng_closer>;

// Decompressed ancillary chunks (text, colour profiles) are kept in memory; a small file must
// not be able to inflate them without bound.
constexpr std::size_t chunk_cache_limit = 64u << 20;

decode_result refuse_with(int error) { return refuse(std::string("png: ") + spng_strerror(error)); }

}  // namespace

decode_result decode_png(byte_span bytes, const decode_limits& limits) {
  spng_decoder ctx(spng_ctx_new(0));
  if (!ctx) return refuse("png: cannot start decoder");

  int error = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
  if (error == 0) error = spng_set_chunk_limits(ctx.get(), bytes.size(), chunk_cache_limit);
  spng_ihdr header{};
  if (error == 0) error = spng_get_ihdr(ctx.get(), &header);
  if (error != 0) return refuse_with(error);

  decode_result result = allocate_picture("png", header.width, header.height, limits);
  if (!result) return result;

  std::size_t size = 0;
  error = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
  if (error != 0) return refuse_with(error);
  if (size != result.picture->pixel_count() * 4) return refuse("png: unexpected image size");

  // Every colour type and depth is expanded to R,G,B,A bytes in place, then reordered.
  std::uint32_t* pixels = result.picture->data.get();
  error = spng_decode_image(ctx.get(), pixels, size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  if (error != 0) return refuse_with(error);
  rgba_to_bgra_in_place(pixels, result.picture->pixel_count());
  return result;
}

}  // namespace pictures
