// Writes what the end-to-end test of a chained start in mode 13 needs into a folder: the
// hand-over file (mode 13, its page's pixels and settings, a palette of its own) and the two
// screens the window must then show, drawn here from the font and the palette — the loading
// message, and the ten letters turned with the closing prompt — as raw RGB, 320×200.
// Usage: write_mode13_chain FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/screen/font.h"
#include "tests/unit/chain/handover_writer.h"

namespace {

constexpr int width = 320, height = 200;

// The palette: a colour per entry, and the four that the loading screen uses set apart.
std::array<std::uint32_t, chain::palette_entries> chain_palette() {
  std::array<std::uint32_t, chain::palette_entries> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = static_cast<std::uint32_t>(i * 0x00030507u) & 0xFFFFFF;
  }
  colours[1] = 0x102030;   // the page's background
  colours[4] = 0x40C020;   // the message
  colours[12] = 0xE0F010;  // the letters turned
  colours[7] = 0x7788AA;   // the prompt
  return colours;
}

struct rgb_screen {
  std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(width * height * 3);

  void fill(std::uint32_t colour) {
    for (int i = 0; i < width * height; ++i) set(i % width, i / width, colour);
  }
  void set(int x, int y, std::uint32_t colour) {
    std::uint8_t* p = &rgb[static_cast<std::size_t>(y * width + x) * 3];
    p[0] = static_cast<std::uint8_t>(colour >> 16);
    p[1] = static_cast<std::uint8_t>(colour >> 8);
    p[2] = static_cast<std::uint8_t>(colour);
  }
  // Text from 1-based row and column in the 8×8 font, glyph bits in `ink`, the rest `paper`.
  void text(int row, int column, const std::string& s, std::uint32_t ink, std::uint32_t paper) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      const std::uint8_t* glyph = screen::font_8x8.data() + static_cast<std::uint8_t>(s[i]) * 8;
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          set((column - 1 + static_cast<int>(i)) * 8 + x, (row - 1) * 8 + y,
              (glyph[y] & (0x80 >> x)) ? ink : paper);
        }
      }
    }
  }
  void save(const std::filesystem::path& path) const {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  const auto palette = chain_palette();

  std::vector<std::uint8_t> pixels(width * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 251);
  auto settings = chain_test::settings_for(screen::record_kind_indexed, width, height, 8, 8);
  settings.foreground = 7;
  settings.background = 1;
  chain_test::handover_writer w;
  w.first_word().folder("").screen_mode(13).page(0, pixels, settings).palette(palette).last_word();
  w.save((folder / "chainE2E.tmp").string());

  rgb_screen loading;
  loading.fill(palette[1]);
  loading.text(3, 3, "Chargement ...", palette[4], palette[1]);
  loading.save(folder / "expected-loading.rgb");

  rgb_screen prompt = loading;
  prompt.text(3, 3, "Chargement", palette[12], palette[1]);
  prompt.text(25, 1, "Press any key to continue", palette[7], palette[1]);
  prompt.save(folder / "expected-prompt.rgb");
  return 0;
}
