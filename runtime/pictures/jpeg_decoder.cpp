#include <turbojpeg.h>

#include <memory>

#include "runtime/pictures/decoders.h"

namespace pictures {
namespace {

struct tj_closer {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using tj_decoder = std::unique_ptr<void, tj_closer>;

decode_result refuse_with(tjhandle handle) {
  return refuse(std::string("jpeg: ") + tjGetErrorStr2(handle));
}

bool is_colour(int colourspace) { return colourspace == TJCS_YCbCr || colourspace == TJCS_RGB; }

}  // namespace

decode_result decode_jpeg(byte_span bytes, const decode_limits& limits) {
  tj_decoder handle(tjInitDecompress());
  if (!handle) return refuse("jpeg: cannot start decoder");

  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(handle.get(), bytes.data(), bytes.size(), &width, &height, &subsampling,
                          &colourspace) != 0) {
    return refuse_with(handle.get());
  }
  // A tables-only stream passes the header read without a frame: no size was set.
  if (width <= 0 || height <= 0) return refuse("jpeg: no frame header");
  if (!is_colour(colourspace)) return refuse("jpeg: not a three-component colour picture");

  decode_result result = allocate_picture("jpeg", width, height, limits);
  if (!result) return result;

  // Straight into the image's storage in its own byte order; TurboJPEG writes alpha 255.
  // A warning (truncated or damaged data) stops the decode: such a picture is refused.
  auto* out = reinterpret_cast<unsigned char*>(result.picture->data.get());
  const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  if (tjDecompress2(handle.get(), bytes.data(), bytes.size(), out, width, width * 4, height,
                    TJPF_BGRA, flags) != 0) {
    return refuse_with(handle.get());
  }
  return result;
}

}  // namespace pictures
