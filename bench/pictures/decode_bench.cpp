// Decoding speed of our picture paths against the libraries used alone, on pictures the
// benchmark makes itself: 24-megapixel JPEG, PNG and BMP, and a 2-megapixel JPEG.
#include <benchmark/benchmark.h>
#include <spng.h>
#include <stb_image.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "runtime/pictures/decoders.h"
#include "runtime/pictures/swizzle.h"
#include "sample_pictures.h"

namespace {

using sample_pictures::bytes;

// Decodes the same in-memory files through the pictures:: decoders and through direct library
// calls, so no disk access is timed. Each file comes from a function with a static local: it is
// encoded on the first call, before the timed loop of the benchmark that asks for it, and kept for
// later ones. The decoders under test go through with_decoder, while the baselines allocate their
// output with fresh_pixels in every iteration.
constexpr int big_width = 6000, big_height = 4000;  // 24 megapixels

const sample_pictures::rgba_picture& big_picture() {
  static const auto picture = sample_pictures::photo_like_pattern(big_width, big_height);
  return picture;
}
const bytes& big_jpeg() {
  static const bytes file = sample_pictures::encode_jpeg(
      big_picture(), sample_pictures::jpeg_kind::colour, 90, TJSAMP_420);
  return file;
}
const bytes& big_png() {
  static const bytes file = sample_pictures::encode_png(big_picture(), 2);
  return file;
}
const bytes& big_bmp() {
  static const bytes file = sample_pictures::encode_bmp(big_picture(), 24, false);
  return file;
}
const bytes& two_mp_jpeg() {
  // The 1920×1080 pattern is a temporary that goes away once encoded; the large picture is kept
  // instead, because three encoders read it.
  static const bytes file =
      sample_pictures::encode_jpeg(sample_pictures::photo_like_pattern(1920, 1080),
                                   sample_pictures::jpeg_kind::colour, 90, TJSAMP_420);
  return file;
}

// Every variant writes into memory it has just allocated, as a load does.
std::unique_ptr<std::uint32_t[]> fresh_pixels(std::size_t count) {
  // Plain new[] leaves the pixels uninitialised; std::make_unique would zero them first and charge
  // every baseline an extra pass over the buffer.
  return std::unique_ptr<std::uint32_t[]>(new std::uint32_t[count]);
}

void report(benchmark::State& state, const bytes& file) {
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}

// Runs decode with default limits. The result is destroyed at the end of each iteration, so
// freeing the picture is part of the time.
void with_decoder(benchmark::State& state, const bytes& file,
                  pictures::decode_result (*decode)(pictures::byte_span,
                                                    const pictures::decode_limits&)) {
  for (auto _ : state) {
    pictures::decode_result result = decode(file, {});
    if (!result) state.SkipWithError(result.refusal.c_str());
    benchmark::DoNotOptimize(result.picture->data.get());
  }
  report(state, file);
}

void jpeg_24mp_ours(benchmark::State& state) {
  with_decoder(state, big_jpeg(), pictures::decode_jpeg);
}
void jpeg_2mp_ours(benchmark::State& state) {
  with_decoder(state, two_mp_jpeg(), pictures::decode_jpeg);
}
void png_24mp_ours(benchmark::State& state) {
  with_decoder(state, big_png(), pictures::decode_png);
}
void bmp_24mp_ours(benchmark::State& state) {
  with_decoder(state, big_bmp(), pictures::decode_bmp);
}

// One handle serves all iterations, so its set-up is not timed. The header is read inside the
// loop, because a load must learn the size before it can allocate.
void turbojpeg_alone(benchmark::State& state, const bytes& file) {
  tjhandle handle = tjInitDecompress();
  for (auto _ : state) {
    int w = 0, h = 0, sub = 0, cs = 0;
    tjDecompressHeader3(handle, file.data(), file.size(), &w, &h, &sub, &cs);
    auto pixels = fresh_pixels(static_cast<std::size_t>(w) * h);
    // TJPF_BGRA writes the bytes in the order the pixels need, so no second pass follows, unlike
    // with stb_image.
    if (tjDecompress2(handle, file.data(), file.size(),
                      reinterpret_cast<unsigned char*>(pixels.get()), w, w * 4, h, TJPF_BGRA,
                      0) != 0) {
      state.SkipWithError(tjGetErrorStr2(handle));
    }
    benchmark::DoNotOptimize(pixels.get());
  }
  tjDestroy(handle);
  report(state, file);
}
void jpeg_24mp_turbojpeg_alone(benchmark::State& state) { turbojpeg_alone(state, big_jpeg()); }
void jpeg_2mp_turbojpeg_alone(benchmark::State& state) { turbojpeg_alone(state, two_mp_jpeg()); }

void jpeg_24mp_stb_with_swizzle(benchmark::State& state) {
  const bytes& file = big_jpeg();
  for (auto _ : state) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n only receives the file's own channel
    // count.
    stbi_uc* rgba =
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 4);
    if (!rgba) state.SkipWithError("stb_image refused");
    auto pixels = fresh_pixels(static_cast<std::size_t>(w) * h);
    // stb_image delivers R, G, B, A, so a second pass swaps red and blue into another buffer; both
    // buffers are alive at this point.
    pictures::copy_rgba_as_bgra(rgba, pixels.get(), static_cast<std::size_t>(w) * h);
    stbi_image_free(rgba);
    benchmark::DoNotOptimize(pixels.get());
  }
  report(state, file);
}

void png_24mp_spng_alone(benchmark::State& state) {
  const bytes& file = big_png();
  for (auto _ : state) {
    // A context decodes a single image, so creating and freeing one belongs to the measured cost.
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, file.data(), file.size());
    std::size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    // size is in bytes and a pixel takes 4: 96,000,000 / 4 = 24,000,000 elements.
    auto pixels = fresh_pixels(size / 4);
    if (spng_decode_image(ctx, pixels.get(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) {
      state.SkipWithError("libspng refused");
    }
    spng_ctx_free(ctx);
    benchmark::DoNotOptimize(pixels.get());
  }
  report(state, file);
}

// The least a BMP reader can do: one pass from the file's rows into fresh pixels.
void bmp_24mp_plain_pass(benchmark::State& state) {
  const bytes& file = big_bmp();
  // BMP rows are padded to a multiple of 4 bytes. Here 6000 * 3 = 18,000 needs no padding; a width
  // of 5 would give 15, rounded up to 16.
  const std::size_t stride = (static_cast<std::size_t>(big_width) * 3 + 3) / 4 * 4;
  for (auto _ : state) {
    auto pixels = fresh_pixels(static_cast<std::size_t>(big_width) * big_height);
    for (int y = 0; y < big_height; ++y) {
      // Rows are stored bottom-up after 54 bytes of headers: y = 0 reads stored row 3999, at 54 +
      // 18,000 * 3999 = 71,982,054.
      const std::uint8_t* in = file.data() + 54 + stride * (big_height - 1 - y);
      std::uint32_t* out = pixels.get() + static_cast<std::size_t>(y) * big_width;
      for (int x = 0; x < big_width; ++x, in += 3) {
        // The file stores blue, green, red: bytes 0x10, 0x20, 0x30 become 0xFF302010, with alpha
        // forced to opaque.
        out[x] = 0xFF000000u | std::uint32_t{in[2]} << 16 | std::uint32_t{in[1]} << 8 | in[0];
      }
    }
    benchmark::DoNotOptimize(pixels.get());
  }
  report(state, file);
}

// Wall-clock time is used because the CPU time of the benchmark's own thread would leave out work
// a decoder does on other threads.
#define PICTURE_BENCHMARK(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()
PICTURE_BENCHMARK(jpeg_24mp_ours);
PICTURE_BENCHMARK(jpeg_24mp_turbojpeg_alone);
PICTURE_BENCHMARK(jpeg_24mp_stb_with_swizzle);
PICTURE_BENCHMARK(png_24mp_ours);
PICTURE_BENCHMARK(png_24mp_spng_alone);
PICTURE_BENCHMARK(bmp_24mp_ours);
PICTURE_BENCHMARK(bmp_24mp_plain_pass);
PICTURE_BENCHMARK(jpeg_2mp_ours);
PICTURE_BENCHMARK(jpeg_2mp_turbojpeg_alone);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
