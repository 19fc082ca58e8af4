// The whole program as its user meets it, with the headless window: the loading screen, the
// letters turning bright red, the picture or the error box, the closing prompt, and every way out.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "frame_cells.h"
#include "session_child.h"

namespace {

using namespace session_test;
using namespace std::chrono_literals;

// The cast through unsigned char keeps a character above 127 from becoming a huge code by sign
// extension.
input::key_press letter(char c = 'x') {
  input::key_press k;
  k.kind = input::key_kind::character;
  k.code = static_cast<unsigned char>(c);
  return k;
}

// False until a first frame exists, so it can be polled from wait_for right after the start.
bool frame_holds(const driver_context& d, const std::function<bool(const display::frame&)>& f) {
  auto frame = d.window.last_frame();
  return frame && f(*frame);
}

// Row 3 holds ten letters in columns 3 to 12, then three red cells in columns 14 to 16 that do not
// change. With bright_letters 4, columns 3 to 6 must be bright red and 7 to 12 still red. The
// count is exact: a fifth bright letter fails the check too.
bool loading_message_shown(const display::frame& f, int bright_letters) {
  for (int column = 3; column <= 12; ++column) {
    if (!cell_shows(f, 3, column, column - 2 <= bright_letters ? bright_red : red)) return false;
  }
  return cell_blank(f, 3, 13) && cell_shows(f, 3, 14, red) && cell_shows(f, 3, 15, red) &&
         cell_shows(f, 3, 16, red) && cell_blank(f, 3, 2) && cell_blank(f, 3, 17);
}

// The whole of row 25 is compared, by ink and colour: the 25 characters of the prompt must show
// light grey, its spaces at columns 6, 10, 14 and 17 must be blank, and so must columns 26 to 80.
bool prompt_shown(const display::frame& f) {
  const std::string prompt = "Press any key to continue";
  for (int column = 1; column <= 80; ++column) {
    const bool ink = column <= static_cast<int>(prompt.size()) && prompt[column - 1] != ' ';
    if (ink ? !cell_shows(f, 25, column, light_grey) : !cell_blank(f, 25, column)) return false;
  }
  return true;
}

// Presses a key until the k-th letter turns bright red (a press between two waits is not lost
// time: the next wait then simply runs its second).
bool turn_letters(const driver_context& d, int count) {
  for (int k = 1; k <= count; ++k) {
    // One press per letter, and the next one waits until exactly k letters are bright. On a
    // timeout wait_for has already reported the reason, so the caller just returns.
    d.window.press(letter());
    if (!d.wait_for("letter " + std::to_string(k),
                    [&] { return frame_holds(d, [&](auto& f) { return loading_message_shown(f, k); }); })) {
      return false;
    }
    d.report("letter " + std::to_string(k));
  }
  return true;
}

// Gives each test its own empty program folder, so there is no image.jpg to find and the error box
// is what follows the loading screen.
class WholeProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, hence a writable array and not a pointer to a literal.
    char pattern[] = "/tmp/chargement-session-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
    setup.program_folder = folder;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string folder;
  child_setup setup;
};

TEST_F(WholeProgram, WithoutAPictureTheErrorBoxThenYesLeadsToThePromptAndAKeyEndsIt) {
  // The driver runs in the forked child, where a failed EXPECT would not reach this process. It
  // reports lines instead, and the parent checks them after the child has ended.
  const auto result = run_program(setup, [](const driver_context& d) {
    if (!d.wait_for("loading message", [&] {
          return frame_holds(d, [](auto& f) { return loading_message_shown(f, 0); });
        })) {
      return;
    }
    d.report("message shown");
    if (d.window.caption().rfind("chargement image", 0) == 0) d.report("caption set");
    if (!turn_letters(d, 10)) return;
    if (!d.wait_for("prompt", [&] { return frame_holds(d, prompt_shown); })) return;
    // Checked once the prompt is up: the prompt must be added to the screen without clearing the
    // message.
    if (frame_holds(d, [](auto& f) { return loading_message_shown(f, 10); })) {
      d.report("loading message kept above the prompt");
    }
    if (d.window.boxes().size() == 1) d.report("one box shown");
    // Keys typed during the loading screen were discarded, and a lone Shift answers nothing.
    input::key_press shift;
    shift.kind = input::key_kind::modifier;
    shift.shift = true;
    d.window.press(shift);
    // Time for a wrongly accepted Shift to end the program; in that case the next line would not
    // be reported.
    std::this_thread::sleep_for(300ms);
    d.report("still waiting at the prompt");
    d.window.press(letter('q'));
  });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 0);
  // The doubled backslashes match the escaped line breaks that run_program puts into box reports.
  for (const char* line :
       {"message shown", "caption set", "letter 10", "loading message kept above the prompt",
        "box: Unhandled Error #258 - chargement-image | "
        "Line: 14 (in main module)\\nInvalid handle\\nContinue?",
        "one box shown", "still waiting at the prompt"}) {
    EXPECT_TRUE(result.reported(line)) << line;
  }
}

TEST_F(WholeProgram, NoInTheErrorBoxEndsWithoutThePrompt) {
  setup.box_answers = {window::box_answer::no};
  const auto result = run_program(setup, [](const driver_context& d) {
    if (!turn_letters(d, 10)) return;
    // The process ends on its own; reaching the deadline here is the failure.
    std::this_thread::sleep_for(60s);
    if (frame_holds(d, prompt_shown)) d.report("prompt shown");
  });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(result.reported(
      "box: Unhandled Error #258 - chargement-image | "
      "Line: 14 (in main module)\\nInvalid handle\\nContinue?"));
  EXPECT_FALSE(result.reported("prompt shown"));
  EXPECT_FALSE(result.reported("driver done"));
}

// A plain function pointer is enough because the lambdas in the table capture nothing.
struct way_out {
  const char* name;
  void (*act)(const driver_context&);
};

class WaysOut : public WholeProgram, public ::testing::WithParamInterface<way_out> {};

TEST_P(WaysOut, DuringTheLoadingScreenEndTheProgramWithCodeZero) {
  const auto act = GetParam().act;
  const auto result = run_program(setup, [act](const driver_context& d) {
    if (!d.wait_for("loading message", [&] {
          return frame_holds(d, [](auto& f) { return loading_message_shown(f, 0); });
        })) {
      return;
    }
    act(d);
    // Reaching the line after this sleep proves that the way out did not work.
    std::this_thread::sleep_for(60s);
    d.report("still running");
  });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(result.reported("still running"));
  EXPECT_FALSE(result.reported("letter 10"));
}

// The last argument turns each row's name into the test's suffix, so names must stay unique and
// hold only characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Table, WaysOut,
    ::testing::Values(
        way_out{"CloseTheWindow", [](const driver_context& d) { d.window.request_close(); }},
        way_out{"AltF4",
                [](const driver_context& d) {
                  input::key_press k;
                  k.kind = input::key_kind::key_code;
                  k.code = input::key_codes::f4;
                  // Alt travels as a flag on the F4 press; no separate press of the modifier is
                  // sent.
                  k.alt = true;
                  d.window.press(k);
                }},
        way_out{"CtrlBreak",
                [](const driver_context& d) {
                  input::key_press k;
                  k.kind = input::key_kind::pause;
                  k.ctrl = true;
                  d.window.press(k);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WholeProgram, AWindowThatCannotOpenEndsWithCodeOneAndOneLine) {
  setup.fail_open = true;
  // The driver has nothing to do, as no window ever opens. Comparing the whole of standard error
  // also rules out any second line.
  const auto result = run_program(setup, [](const driver_context&) {});
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.standard_error, "freeglut (chargement-image): no display\n");
}

}  // namespace
