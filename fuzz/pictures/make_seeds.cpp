// Writes a small starting corpus for the picture fuzzer: one tiny file of each kind the
// decoders take. Needs the sample pictures of the tests.
#include <turbojpeg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "sample_pictures.h"

namespace {

// Encodes two small generated patterns in several variants of each format and writes every result
// as its own file in the given folder. The smooth pattern feeds the JPEG files, the busy one the
// PNG, BMP and TGA files, and the palette PNG is spelled out by hand.
void write(const std::filesystem::path& folder, const std::string& name,
           const sample_pictures::bytes& b) {
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  using namespace sample_pictures;
  const std::filesystem::path folder(argv[1]);
  std::filesystem::create_directories(folder);
  const rgba_picture smooth = smooth_pattern(24, 16);
  const rgba_picture busy = busy_pattern(9, 7, true);
  // 24 is not a multiple of the 16-pixel blocks of 4:2:0, so the last block of the row is only
  // partly used.
  write(folder, "colour.jpg", encode_jpeg(smooth, jpeg_kind::colour, 80, TJSAMP_420));
  write(folder, "progressive.jpg", encode_jpeg(smooth, jpeg_kind::progressive, 80, TJSAMP_444));
  write(folder, "gray.jpg", encode_jpeg(smooth, jpeg_kind::grayscale, 80, TJSAMP_GRAY));
  write(folder, "cmyk.jpg", encode_jpeg(smooth, jpeg_kind::cmyk, 80, TJSAMP_444));
  write(folder, "rgba.png", encode_png(busy, 6));
  write(folder, "interlaced.png", encode_png(busy, 6, true));
  // Each row is one byte of four 2-bit indices: 0x1B is 0, 1, 2, 3 and 0xE4 is 3, 2, 1, 0. The
  // palette is black, red, green, blue, and 128 makes entry 0 half transparent.
  write(folder, "palette.png",
        encode_png_raw(4, 2, {3, 2, false}, {0x1B, 0xE4},
                       {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}, {128}));
  // 9 pixels of 3 bytes make 27, so each row carries one padding byte.
  write(folder, "bottom_up.bmp", encode_bmp(busy, 24, false));
  write(folder, "top_down.bmp", encode_bmp(busy, 32, true));
  write(folder, "picture.tga", encode_tga(busy, 32));
  return 0;
}
