// Writes a starting corpus for the apply fuzzer: hand-over files with each record on the modes
// and images it applies to, written with the tests' writer and the screen's page-record code.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/unit/chain/handover_writer.h"

namespace {

using chain_test::handover_writer;
using chain_test::settings_for;

// Each block in main builds one hand-over file with its own writer: first word, folder, a mode or
// image, then the records that depend on it. The save lambda adds the last word and writes the
// file, so it must come last in a block. Page contents come from bytes_of, whose pattern runs
// through all 256 byte values before repeating.
std::vector<std::uint8_t> bytes_of(std::size_t size) {
  std::vector<std::uint8_t> b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 13 + 1);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  std::filesystem::create_directories(folder);
  const auto save = [&](const std::string& name, handover_writer& w) {
    w.last_word();
    w.save((folder / name).string());
  };
  {
    handover_writer w;
    w.first_word().folder("").screen_mode(13);
    // The mode record comes first because a page's size follows from the records before it; 320 *
    // 200 pixels at one byte each make 64,000.
    w.page(0, bytes_of(64000), settings_for(screen::record_kind_indexed, 320, 200, 8, 8));
    w.shown_pages(0, 0).palette(chain_test::patterned_palette());
    save("mode-13-page-palette", w);
  }
  {
    handover_writer w;
    w.first_word().folder("").screen_mode(0).text_size(40, 25);
    // 40 * 25 cells of two bytes make 2,000, here for page 3 rather than page 0.
    w.page(3, bytes_of(2000), settings_for(screen::record_kind_text, 40, 25, 4, 16));
    save("text-40x25-page-3", w);
  }
  {
    handover_writer w;
    w.first_word().folder("").new_image(32, 24, 16);
    w.page(0, bytes_of(24 * 16 * 4), settings_for(screen::record_kind_rgba32, 24, 16, 32, 16));
    save("new-image-32", w);
  }
  {
    handover_writer w;
    w.first_word().folder("").new_image(256, 40, 30).font(8);
    // 40 * 30 pixels at one byte each, matching the image made above.
    w.page(0, bytes_of(1200), settings_for(screen::record_kind_indexed, 40, 30, 8, 8));
    save("new-image-256-font-8", w);
  }
  {
    handover_writer w;
    w.first_word().folder("").screen_mode(9).text_size(80, 43).font(14).shown_pages(1, 0);
    save("mode-9-text-size-font", w);
  }
  {
    handover_writer w;
    w.first_word().folder("").screen_mode(1).font(16);
    save("mode-1-font-16", w);
  }
  return 0;
}
