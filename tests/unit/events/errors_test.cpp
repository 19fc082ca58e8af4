// Recording errors, and the critical ones that end the process through their box.
#include <gtest/gtest.h>

#include "box_recorder.h"
#include "platform/runtime.h"
#include "runtime/core/errors.h"
#include "runtime/core/process.h"

namespace {

// Exercises both ways through raise_error: an ordinary number is stored in pending_error and sets
// event_pending without a box, while a critical one shows an ok box and ends the process. The end
// hook throws this type with the exit code, which brings control back to the test. Further tests
// check the number classification and the program name by themselves.
struct process_ended {
  int code;
};

class Errors : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing first matters because an error left pending would win over the one a test raises.
    core::reset_errors_for_tests();
    window::install(&boxes);
    core::set_end_hook([](int code) { throw process_ended{code}; });
  }
  void TearDown() override {
    core::set_end_hook(nullptr);
    window::install(nullptr);
    core::reset_errors_for_tests();
  }
  box_recorder boxes;
};

TEST_F(Errors, TheFirstRecordedErrorWinsAndSetsEventPending) {
  raise_error(258);
  EXPECT_EQ(pending_error.load(), 258);
  EXPECT_EQ(event_pending.load(), 1);
  raise_error(5);
  EXPECT_EQ(pending_error.load(), 258);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Errors, ZeroAndNegativeNumbersAreRecordedAsFive) {
  for (int number : {0, -1, -258}) {
    // Without the reset, the 5 from the first round would stay pending and hide what later rounds
    // record.
    core::reset_errors_for_tests();
    raise_error(number);
    EXPECT_EQ(pending_error.load(), 5) << number;
  }
}

struct critical_case {
  int number;
  const char* caption;
  const char* text;
};

// Inherits the fixture's SetUp, so each table row starts with no error, an empty recorder and the
// throwing end hook.
class CriticalErrors : public Errors, public ::testing::WithParamInterface<critical_case> {};

TEST_P(CriticalErrors, ShowAnOkBoxAndEndWithCodeZeroEvenWithAnErrorPending) {
  const auto& c = GetParam();
  raise_error(258);  // a recorded error does not hold a critical one back
  try {
    raise_error(c.number);
    // Reached only when raise_error returns, which a critical number must not do.
    FAIL() << "raise_error returned for critical " << c.number;
  } catch (const process_ended& end) {
    EXPECT_EQ(end.code, 0);
  }
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, window::box_buttons::ok);
  EXPECT_EQ(boxes.shown[0].caption, c.caption);
  EXPECT_EQ(boxes.shown[0].text, c.text);
}

// Out-of-memory captions carry a number of their own: 257 gives #1, and 502 to 518 give the error
// less 500, so 504 shows #4. Errors 11 and 256 have none.
INSTANTIATE_TEST_SUITE_P(
    Table, CriticalErrors,
    ::testing::Values(critical_case{11, "Critical Error", "Division by zero"},
                      critical_case{256, "Critical Error", "Out of stack space"},
                      critical_case{257, "Critical Error #1", "Out of memory"},
                      critical_case{502, "Critical Error #2", "Out of memory"},
                      critical_case{504, "Critical Error #4", "Out of memory"},
                      critical_case{518, "Critical Error #18", "Out of memory"}));

TEST(ErrorNumbers, CriticalSetIsExactlyTheListedNumbers) {
  // The range runs past both ends of the set, so neighbours such as 258, 501 and 519 are checked
  // as not critical.
  for (int n = -5; n < 600; ++n) {
    const bool expected = n == 11 || n == 256 || n == 257 || n == 259 || n == 260 || n == 261 ||
                          n == 270 || n == 271 || (n >= 502 && n <= 518);
    EXPECT_EQ(core::is_critical_error(n), expected) << n;
  }
}

TEST(ErrorNumbers, ProgramNameIsTheCommandWordAfterItsLastSlash) {
  EXPECT_EQ(core::program_name("/opt/app/chargement-image"), "chargement-image");
  EXPECT_EQ(core::program_name("C:\\Jeux\\chargement.exe"), "chargement.exe");
  // Both slash kinds count, whichever comes last: here the final backslash leaves "prog".
  EXPECT_EQ(core::program_name("C:\\mixed/dir\\prog"), "prog");
  EXPECT_EQ(core::program_name("chargement-image"), "chargement-image");
  // Nothing follows the last slash, so the name is empty and not the folder's.
  EXPECT_EQ(core::program_name("trailing/"), "");
}

}  // namespace
