// The main routine's calls, in order, for whole runs against the recording runtime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"
#include "recording_runtime.h"

namespace {

std::vector<std::string> run_program() {
  try {
    main_routine(nullptr);
  } catch (const recording::end_of_program&) {
  }
  return recording::calls();
}

std::vector<std::string> only_checks(const std::vector<std::string>& calls) {
  std::vector<std::string> checks;
  for (const auto& c : calls) {
    if (c.rfind("check_events", 0) == 0) checks.push_back(c);
  }
  return checks;
}

std::string check(int line, int label) {
  return "check_events(" + std::to_string(line) + ",0,none) at " + std::to_string(label);
}

// The main routine's set-up runs once per process; every test here sees the same program, so
// the whole-run expectations come from a single run, recorded once.
struct runs {
  std::vector<std::string> quiet;      // no event ever pending
  std::vector<std::string> eventful;   // every check finds an event pending
  std::vector<std::string> no_picture; // set_screen records error 258
};

const runs& recorded_runs() {
  static const runs r = [] {
    runs out;
    recording::reset();
    out.quiet = run_program();
    recording::reset();
    recording::settings().events_always_pending = true;
    event_pending = 1;
    out.eventful = run_program();
    recording::reset();
    recording::settings().load_result = -1;
    recording::settings().set_screen_raises = true;
    out.no_picture = run_program();
    return out;
  }();
  return r;
}

TEST(MainRoutine, MakesTheCallsOfEachSourceLineInOrder) {
  std::vector<std::string> expected = {
      // set-up (the scope lock and the two variables are taken on this first entry only)
      "reset_fpu_control_word()",
      "new_memory_lock()",
      "allocate_static_storage(4)",
      "allocate_static_storage(4)",
      "restore_chained_state()",
      "clear_screen(0,0,0)",
      "set_window_icon(0,0,0)",
      "new_string_from_literal(chargement image - ecran de chargement,38)",
      "set_window_caption(chargement image - ecran de chargement)",
      "free_temporary_strings(0,0)",
      "clear_screen(0,0,0)",
      "set_colors(4,0,0,1)",
      "locate_cursor(3,3,0,0,0,3)",
      "new_string(0,0)",
      "new_string_from_literal(Chargement ...,14)",
      "assign_string(Chargement ...)",
      "wrap_if_not_fitting(Chargement ...)",
      "print_string(Chargement ...,0)",
      "print_string(empty,1)",
      "free_string(Chargement ...)",
      "free_temporary_strings(0,0)",
      "set_colors(12,0,0,1)",
  };
  const std::string word = "Chargement";
  for (int k = 1; k <= 10; ++k) {
    const std::string letters = word.substr(0, k);
    for (const std::string& c : std::vector<std::string>{
             "sleep_seconds(1,1)",
             "locate_cursor(3,3,0,0,0,3)",
             "new_string(0,0)",
             "round_to_integer(" + std::to_string(double(k)) + ")",
             "new_string_from_literal(Chargement...,13)",
             "left_substring(Chargement...," + std::to_string(k) + ")",
             "assign_string(" + letters + ")",
             "wrap_if_not_fitting(" + letters + ")",
             "print_string(" + letters + ",0)",
             "free_string(" + letters + ")",
             "free_temporary_strings(0,0)",
         }) {
      expected.push_back(c);
    }
  }
  for (const char* c : {"new_string_from_literal(image.jpg,9)", "load_image_file(image.jpg,32,1)",
                        "free_temporary_strings(0,0)", "set_screen(-2,0,0,0,0,1)",
                        "set_colors(7,0,0,1)", "end_program()"}) {
    expected.push_back(c);
  }
  EXPECT_EQ(recorded_runs().quiet, expected);
}

TEST(MainRoutine, EveryCheckPassesTheSourceLineAndTheLastLabel) {
  std::vector<std::string> expected = {
      check(1, 0),   check(2, 0),   check(3, 10),  check(3, 10), check(4, 20), check(4, 20),
      check(5, 30),  check(5, 30),  check(6, 40),  check(6, 40), check(7, 50), check(7, 50),
      check(8, 60),  check(8, 60),
  };
  for (int pass = 1; pass <= 10; ++pass) {
    expected.push_back(check(8, pass == 1 ? 60 : 100));  // the loop's head check
    for (int line = 9; line <= 11; ++line) {
      expected.push_back(check(line, 10 * (line - 2)));  // line-number step
      expected.push_back(check(line, 10 * (line - 2)));  // statement boundary
    }
    expected.push_back(check(12, 100));  // line 12: a line-number step, no boundary
  }
  // No check between the loop's end and line 13; lines 13 and 14 have no label of their own.
  for (const std::string& c :
       {check(13, 100), check(14, 100), check(15, 105), check(16, 120), check(16, 120)}) {
    expected.push_back(c);
  }
  EXPECT_EQ(only_checks(recorded_runs().eventful), expected);
}

TEST(MainRoutine, AFailedLoadIsPassedOnAndItsErrorCheckedAtLineFourteen) {
  const auto& calls = recorded_runs().no_picture;
  std::vector<std::string> tail(calls.end() - 6, calls.end());
  const std::vector<std::string> expected = {
      "load_image_file(image.jpg,32,1)", "free_temporary_strings(0,0)",
      "set_screen(-1,0,0,0,0,1)",        check(14, 100),
      "set_colors(7,0,0,1)",             "end_program()"};
  EXPECT_EQ(tail, expected);
}

TEST(MainRoutine, PrintsNothingWhileAnErrorIsPendingButStillFreesItsWorkString) {
  // An error recorded by the caption statement stays pending when no event check runs.
  recording::reset();
  pending_error = 5;
  const auto calls = run_program();
  for (const auto& c : calls) {
    EXPECT_EQ(c.rfind("print_string", 0), std::string::npos) << c;
    EXPECT_EQ(c.rfind("wrap_if_not_fitting", 0), std::string::npos) << c;
  }
  int frees = 0;
  for (const auto& c : calls) frees += c.rfind("free_string", 0) == 0;
  EXPECT_EQ(frees, 11);  // line 7 once, line 11 ten times
}

}  // namespace
