// The whole program started as a chained start, with the headless window: the hand-over file in
// the program's folder restores a folder (whose image.jpg is then the picture), a screen mode
// with its palette and pixels, or a text size; a screen change it cannot make shows the error
// box at line 1. The file is gone afterwards, unless that error kept it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <string>

#include "runtime/core/program_info.h"
#include "runtime/screen/font.h"
#include "runtime/screen/page_record.h"
#include "runtime/screen/palette.h"
#include "tests/unit/chain/handover_writer.h"
#include "tests/unit/modes/frame_reading.h"
#include "tests/unit/session/session_child.h"

namespace {

namespace fs = std::filesystem;
using namespace modes_test;
using session_test::driver_context;

constexpr char handover_name[] = "chainQ7Z.tmp";
const std::string chain_suffix = std::string("(unique-tag:=/@*$+-)") + handover_name;
constexpr std::uint32_t opaque = 0xFF000000;

// How the loading message looks on a screen: its font and the colours of the first message,
// of the letters turned bright, and of the cells' background.
struct message_look {
  const std::uint8_t* font;
  int height;
  std::uint32_t red;
  std::uint32_t bright_red;
  std::uint32_t paper;
};

const message_look text_screen_look{screen::font_8x16.data(), 16, 0xFFAA0000, 0xFFFF5555,
                                    0xFF000000};

// "Chargement ..." at row 3, column 3, its first `bright` letters bright red.
bool message_shows(const display::frame& f, const message_look& look, int bright) {
  const std::string message = "Chargement ...";
  for (int i = 0; i < static_cast<int>(message.size()); ++i) {
    const std::uint32_t ink = i < bright ? look.bright_red : look.red;
    const auto character = static_cast<std::uint8_t>(message[static_cast<std::size_t>(i)]);
    if (!cell_shows_glyph(f, 3, 3 + i, look.font, look.height, character, ink, look.paper)) {
      return false;
    }
  }
  return true;
}

bool frame_holds(const driver_context& d, const std::function<bool(const display::frame&)>& test) {
  const auto frame = d.window.last_frame();
  return frame && test(*frame);
}

input::key_press letter() {
  input::key_press k;
  k.kind = input::key_kind::character;
  k.code = 'x';
  return k;
}

// Waits for the message, then shortens each wait with a key until all ten letters are bright.
// The picture may follow the tenth letter before a frame shows it: `after` tells that screen.
bool turn_the_letters(const driver_context& d, const message_look& look,
                      const std::function<bool(const display::frame&)>& after = nullptr) {
  if (!d.wait_for("the loading message",
                  [&] { return frame_holds(d, [&](auto& f) { return message_shows(f, look, 0); }); })) {
    return false;
  }
  d.report("message shown");
  for (int k = 1; k <= 10; ++k) {
    d.window.press(letter());
    if (!d.wait_for("letter " + std::to_string(k), [&] {
          return frame_holds(d, [&](auto& f) {
            return message_shows(f, look, k) || (k == 10 && after && after(f));
          });
        })) {
      return false;
    }
  }
  d.report("ten letters");
  return true;
}

void report_where_the_program_is(const driver_context& d) {
  d.report("arguments: [" + core::info().argument_text + "]");
  d.report("folder: " + fs::current_path().string());
}

class ChainedStart : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/chargement-chain-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = fs::canonical(pattern);
    program = root / "program";
    other = root / "other";
    fs::create_directory(program);
    fs::create_directory(other);
    setup.program_folder = program.string();
    setup.arguments = {"--alpha", "beta", chain_suffix};
  }
  void TearDown() override { fs::remove_all(root); }

  void save(const chain_test::handover_writer& w) const { w.save((program / handover_name).string()); }
  bool handover_left() const { return fs::exists(program / handover_name); }

  fs::path root, program, other;
  session_test::child_setup setup;
};

TEST_F(ChainedStart, TheFolderIsRestoredBeforeThePictureIsLoaded) {
  // Two different pictures: the program's folder holds a plain one, the other folder a pattern.
  write_bmp((program / "image.jpg").string(), 40, 30, [](int, int) { return 0x00FF00u; });
  const auto pattern = [](int x, int y) {
    return static_cast<std::uint32_t>((x * 4) << 16 | (y * 5) << 8 | ((x + y) & 0xFF));
  };
  write_bmp((other / "image.jpg").string(), 64, 48, pattern);
  chain_test::handover_writer w;
  w.first_word().folder(other.string()).last_word();
  save(w);

  const auto result = session_test::run_program(setup, [&](const driver_context& d) {
    const auto picture_shown = [&](const display::frame& f) {
      if (f.width != 64 || f.height != 48) return false;
      for (int y = 0; y < 32; ++y) {  // above the closing prompt's row
        for (int x = 0; x < 64; ++x) {
          if (f.pixels->row(y)[x] != (opaque | pattern(x, y))) return false;
        }
      }
      return true;
    };
    if (!turn_the_letters(d, text_screen_look, picture_shown)) return;
    if (!d.wait_for("the other folder's picture", [&] { return frame_holds(d, picture_shown); })) {
      return;
    }
    d.report("the other folder's picture");
    report_where_the_program_is(d);
    if (d.window.width() == 64 && d.window.height() == 48) d.report("window of the picture");
    if (!d.wait_for("the prompt's black band", [&] {
          return frame_holds(d, [](const display::frame& f) {
            for (int y = 32; y < 48; ++y) {
              for (int x = 0; x < f.width; ++x) {
                if (f.pixels->row(y)[x] != opaque) return false;
              }
            }
            return true;
          });
        })) {
      return;
    }
    d.window.press(letter());
  });

  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 0);
  for (const std::string& line :
       {std::string("message shown"), std::string("ten letters"),
        std::string("the other folder's picture"), std::string("arguments: [--alpha beta]"),
        "folder: " + other.string(), std::string("window of the picture")}) {
    EXPECT_TRUE(result.reported(line)) << line;
  }
  EXPECT_FALSE(handover_left());
}

TEST_F(ChainedStart, Mode13WithItsPaletteAndPixelsCarriesTheLoadingScreen) {
  std::array<std::uint32_t, chain::palette_entries> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = static_cast<std::uint32_t>(i * 0x00030507u) & 0xFFFFFF;
  }
  palette[1] = 0x102030;   // the page's background
  palette[4] = 0x40C020;   // the message
  palette[12] = 0xE0F010;  // the letters turned
  palette[7] = 0x7788AA;   // the prompt
  std::vector<std::uint8_t> pixels(320 * 200);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 251);
  auto settings = chain_test::settings_for(screen::record_kind_indexed, 320, 200, 8, 8);
  settings.foreground = 7;
  settings.background = 1;
  chain_test::handover_writer w;
  w.first_word().folder("").screen_mode(13).page(0, pixels, settings).palette(palette).last_word();
  save(w);

  const message_look look{screen::font_8x8.data(), 8, opaque | palette[4], opaque | palette[12],
                          opaque | palette[1]};
  const auto result = session_test::run_program(setup, [&](const driver_context& d) {
    if (!d.wait_for("a 320x200 frame", [&] {
          return frame_holds(d, [](auto& f) { return f.width == 320 && f.height == 200; });
        })) {
      return;
    }
    // Once the message is up, nothing on the screen but the palette's background and the
    // message's colour; the page's own pixels went with the first clearing.
    const auto palette_only = [&](const display::frame& f) {
      if (!message_shows(f, look, 0)) return false;
      for (std::size_t i = 0; i < f.pixels->pixel_count(); ++i) {
        const std::uint32_t c = f.pixels->data[i];
        if (c != look.paper && c != look.red) return false;
      }
      return true;
    };
    if (d.wait_for("the message alone", [&] { return frame_holds(d, palette_only); })) {
      d.report("only the palette's colours 1 and 4");
    }
    // Each letter turns in palette colour 12, drawn with the 8×8 font.
    if (!turn_the_letters(d, look)) return;
    if (d.window.width() == 320 && d.window.height() == 200) d.report("window of mode 13");
    // No image.jpg: the error box, then the prompt on mode 13's bottom row in colour 7.
    if (!d.wait_for("the prompt", [&] {
          return frame_holds(d, [&](auto& f) {
            return cell_shows_glyph(f, 25, 1, look.font, 8, 'P', opaque | palette[7], look.paper);
          });
        })) {
      return;
    }
    d.report("prompt in palette colour 7");
    d.window.press(letter());
  });

  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 0);
  for (const char* line : {"message shown", "ten letters", "only the palette's colours 1 and 4",
                           "window of mode 13", "prompt in palette colour 7"}) {
    EXPECT_TRUE(result.reported(line)) << line;
  }
  EXPECT_TRUE(result.reported("box: Unhandled Error #258 - chargement-image | "
                              "Line: 14 (in main module)\\nInvalid handle\\nContinue?"));
  EXPECT_FALSE(handover_left());
}

TEST_F(ChainedStart, ATextSizeOf40By25MakesAScreen320By400) {
  chain_test::handover_writer w;
  w.first_word().folder("").screen_mode(0).text_size(40, 25).last_word();
  save(w);

  const auto result = session_test::run_program(setup, [&](const driver_context& d) {
    if (!turn_the_letters(d, text_screen_look)) return;
    if (frame_holds(d, [](auto& f) { return f.width == 320 && f.height == 400; })) {
      d.report("320x400");
    }
    if (!d.wait_for("the prompt", [&] {
          return frame_holds(d, [](auto& f) {
            return cell_shows_glyph(f, 25, 1, screen::font_8x16.data(), 16, 'P', 0xFFAAAAAA,
                                    opaque);
          });
        })) {
      return;
    }
    d.report("prompt");
    d.window.press(letter());
  });

  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 0);
  for (const char* line : {"message shown", "ten letters", "320x400", "prompt"}) {
    EXPECT_TRUE(result.reported(line)) << line;
  }
}

TEST_F(ChainedStart, AScreenChangeThatFailsShowsAtLineOneAndKeepsTheFile) {
  chain_test::handover_writer w;
  w.first_word().folder(other.string()).screen_mode(5);
  w.palette(chain_test::patterned_palette()).last_word();
  save(w);

  const auto result = session_test::run_program(setup, [&](const driver_context& d) {
    if (!turn_the_letters(d, text_screen_look)) return;
    report_where_the_program_is(d);
    if (!d.wait_for("the prompt", [&] {
          return frame_holds(d, [](auto& f) {
            return cell_shows_glyph(f, 25, 1, screen::font_8x16.data(), 16, 'P', 0xFFAAAAAA,
                                    opaque);
          });
        })) {
      return;
    }
    d.window.press(letter());
  });

  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(result.reported("box: Unhandled Error #5 - chargement-image | "
                              "Line: 1 (in main module)\\nIllegal function call\\nContinue?"));
  EXPECT_TRUE(result.reported("ten letters")) << "Yes went on with the loading screen";
  EXPECT_TRUE(result.reported("arguments: [--alpha beta]"));
  EXPECT_TRUE(result.reported("folder: " + other.string())) << "the folder read is entered";
  EXPECT_TRUE(handover_left()) << "not deleted while the error was pending";
}

}  // namespace
