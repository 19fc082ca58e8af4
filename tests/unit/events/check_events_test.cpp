// The event check: the error box and its answers, suspension, and parking at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "box_recorder.h"
#include "platform/runtime.h"
#include "runtime/core/errors.h"
#include "runtime/core/events.h"
#include "runtime/core/process.h"
#include "runtime/core/program_info.h"

namespace {

using namespace std::chrono_literals;

// Records an error with raise_error, runs check_events and looks at the box shown and the state
// left behind. The recorder's answer decides the path: yes returns to the caller, no requests the
// stop and parks the thread. The park hook throws this type, so a parked thread shows up as an
// exception instead of hanging the test. Run state, hook and window are process-wide, so the
// fixture sets them before each test.
struct parked {};

class CheckEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    core::reset_errors_for_tests();
    auto& run = core::run();
    run.stop_requested = false;
    run.exit_acknowledged = false;
    run.suspended = false;
    run.stop_state = 0;
    core::info().command_word = "/usr/local/games/chargement-image";
    window::install(&boxes);
    core::set_park_hook([] { throw parked{}; });
  }
  void TearDown() override {
    // The window must be uninstalled here, because `boxes` dies with the fixture and the installed
    // pointer would dangle.
    core::set_park_hook(nullptr);
    window::install(nullptr);
    core::reset_errors_for_tests();
  }
  box_recorder boxes;
};

struct box_case {
  const char* command_word;
  int error;
  unsigned line;
  const char* caption;
  const char* text;
};

class ErrorBox : public CheckEvents, public ::testing::WithParamInterface<box_case> {};

TEST_P(ErrorBox, NamesTheErrorTheProgramAndTheSourceLine) {
  const auto& c = GetParam();
  core::info().command_word = c.command_word;
  raise_error(c.error);
  // No answer is queued, so the recorder says yes and the call returns; parking would throw out of
  // the test.
  check_events(c.line, 0, nullptr);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, window::box_buttons::yes_no);
  EXPECT_EQ(boxes.shown[0].caption, c.caption);
  EXPECT_EQ(boxes.shown[0].text, c.text);
}

// The caption keeps the part of the command word after the last slash or backslash. Error 77 has
// no text of its own and falls back to "Unprintable error".
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorBox,
    ::testing::Values(
        box_case{"./chargement-image", 258, 14, "Unhandled Error #258 - chargement-image",
                 "Line: 14 (in main module)\nInvalid handle\nContinue?"},
        box_case{"C:\\Programmes\\chargement.exe", 5, 3, "Unhandled Error #5 - chargement.exe",
                 "Line: 3 (in main module)\nIllegal function call\nContinue?"},
        box_case{"chargement", 77, 1, "Unhandled Error #77 - chargement",
                 "Line: 1 (in main module)\nUnprintable error\nContinue?"}));

TEST_F(CheckEvents, YesAndAnUnshownBoxClearTheErrorAndReturn) {
  // A box that could not be shown counts as yes, so the program goes on.
  for (auto answer : {window::box_answer::yes, window::box_answer::not_shown}) {
    boxes.answers = {answer};
    raise_error(258);
    check_events(14, 0, nullptr);
    EXPECT_EQ(pending_error.load(), 0);
    EXPECT_EQ(event_pending.load(), 0);
    EXPECT_FALSE(core::run().stop_requested.load());
  }
}

TEST_F(CheckEvents, NoRequestsTheStopAndParksTheProgramThread) {
  boxes.answers = {window::box_answer::no};
  raise_error(258);
  EXPECT_THROW(check_events(14, 0, nullptr), parked);
  EXPECT_TRUE(core::run().stop_requested.load());
  // Just the lowest bit is checked; the other bits of stop_state may hold anything here.
  EXPECT_EQ(core::run().stop_state.load() & 1u, 1u);
}

TEST_F(CheckEvents, AnAcknowledgedExitParksBeforeAnyBoxIsShown) {
  // The pending error would bring up a box, so the empty list below proves that the exit is looked
  // at first.
  raise_error(258);
  core::run().exit_acknowledged = true;
  EXPECT_THROW(check_events(5, 0, nullptr), parked);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CheckEvents, WaitsWhileSuspendedAndShowsTheErrorOnceResumed) {
  core::run().suspended = true;
  raise_error(5);
  auto checking = std::async(std::launch::async, [] { check_events(9, 0, nullptr); });
  // A timeout is the expected result: the call is still held by the suspension after 200 ms.
  EXPECT_EQ(checking.wait_for(200ms), std::future_status::timeout);
  {
    // The other thread is still inside check_events and could enter show_box, hence the lock.
    std::lock_guard lock(boxes.mutex);
    EXPECT_TRUE(boxes.shown.empty());
  }
  core::run().suspended = false;
  ASSERT_EQ(checking.wait_for(30s), std::future_status::ready);
  // get() rethrows what the thread threw, so an unexpected park fails the test.
  checking.get();
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The space after the 9 keeps a line such as 90 from matching.
  EXPECT_NE(boxes.shown[0].text.find("Line: 9 "), std::string::npos);
}

TEST_F(CheckEvents, ClearsEventPendingEvenWithNothingToDo) {
  // The flag is raised without an error behind it.
  event_pending = 1;
  check_events(4, 0, nullptr);
  EXPECT_EQ(event_pending.load(), 0);
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
