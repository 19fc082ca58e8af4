// What a frame costs the display thread: a changed 80×25 text screen drawn from its cells, and a
// 24-megapixel picture shared as it is; each next to a plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "runtime/display/build_frame.h"
#include "runtime/screen/font.h"
#include "runtime/screen/palette.h"

namespace {

// Times display::build_frame on two kinds of content and pairs each with a memcpy of an equally
// large buffer, whose rate is the scale to read it against. Sources and buffers are made and
// filled before the timed loops, so only frame building or copying is measured. Both halves of a
// pair count the same number of bytes per iteration, which makes their bytes-per-second figures
// directly comparable.
screen::display_source full_text_screen() {
  screen::text_snapshot text;
  text.palette = screen::text_palette;
  text.font = screen::font_8x16.data();
  text.cells.resize(static_cast<std::size_t>(text.columns) * text.rows);
  for (std::size_t i = 0; i < text.cells.size(); ++i) {
    // Every character and many colour pairs, so no glyph row or colour is favoured.
    const auto character = static_cast<std::uint8_t>(33 + i % 94);
    // 7 and 128 share no factor, so 128 cells in a row get 128 different attributes, all below
    // 128; the 0 that turns up at i = 0, 128, 256 and so on is replaced by 7 below.
    const auto attribute = static_cast<std::uint8_t>((i * 7) % 128);
    text.cells[i] = screen::text_cell(character, attribute == 0 ? 7 : attribute);
  }
  screen::display_source source;
  source.change_counter = 2;
  source.content = std::move(text);
  return source;
}

// 80 columns of 8 pixels by 25 rows of 16, at 4 bytes a pixel: 1,024,000 bytes.
std::size_t text_frame_bytes() { return 640u * 400u * 4u; }

void text_screen(benchmark::State& state) {
  const screen::display_source source = full_text_screen();
  display::frame shown = display::build_frame(source);  // the presenter holds one
  for (auto _ : state) {
    display::frame f = display::build_frame(source);
    benchmark::DoNotOptimize(f.pixels->data.get());
    // The previous frame is released only here, after the new one is built, so two frames are
    // alive during each build.
    shown = std::move(f);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text_frame_bytes()));
}
BENCHMARK(text_screen);

void text_frame_memcpy(benchmark::State& state) {
  const std::size_t bytes = text_frame_bytes();
  auto from = std::make_unique<std::uint8_t[]>(bytes);
  auto to = std::make_unique<std::uint8_t[]>(bytes);
  std::memset(from.get(), 0x5A, bytes);
  std::memset(to.get(), 0, bytes);
  for (auto _ : state) {
    std::memcpy(to.get(), from.get(), bytes);
    benchmark::DoNotOptimize(to.get());
    // Makes the compiler assume the copied bytes are read, so it cannot drop the memcpy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(text_frame_memcpy);

constexpr int picture_width = 6000;
constexpr int picture_height = 4000;

void picture_shared(benchmark::State& state) {
  std::shared_ptr<screen::pixel_buffer> page =
      screen::allocate_pixels(picture_width, picture_height);
  std::memset(page->data.get(), 0x80, page->pixel_count() * 4);
  screen::display_source source;
  source.content = std::shared_ptr<const screen::pixel_buffer>(page);
  for (auto _ : state) {
    display::frame f = display::build_frame(source);
    benchmark::DoNotOptimize(f.pixels.get());
  }
  // Counts the 96,000,000 bytes the frame stands for, not bytes moved.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page->pixel_count() * 4));
}
BENCHMARK(picture_shared);

void picture_memcpy(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(picture_width) * picture_height * 4;
  auto from = std::make_unique<std::uint8_t[]>(bytes);
  auto to = std::make_unique<std::uint8_t[]>(bytes);
  std::memset(from.get(), 0x80, bytes);
  std::memset(to.get(), 0, bytes);
  for (auto _ : state) {
    std::memcpy(to.get(), from.get(), bytes);
    benchmark::DoNotOptimize(to.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(picture_memcpy)->Unit(benchmark::kMillisecond);

}  // namespace
