/*
 * Runs restore_chained_state as a program start would, with the argument text in the global
 * program info. The call leaves a temporary string with the text as it was, and on a chained start
 * it then shortens the global text, enters the folder and applies the records. The tests measure
 * the temporary strings against the top noted before the call.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "platform/runtime.h"
#include "runtime/core/program_info.h"
#include "runtime/core/strings_debug.h"
#include "runtime/screen/screen_inspect.h"
#include "tests/unit/chain/handover_writer.h"
#include "tests/unit/chain/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The string records and the argument text are global, so they are put back after each test as
// well, or they would leak into the next one.
class RestoreChainedState : public chain_test::scratch_folder_test {
 protected:
  void SetUp() override {
    scratch_folder_test::SetUp();
    core::reset_strings_for_tests();
  }
  void TearDown() override {
    core::reset_strings_for_tests();
    core::info().argument_text.clear();
    scratch_folder_test::TearDown();
  }

  static std::string_view text_of(const string_descriptor* s) {
    return s == nullptr ? std::string_view("(none)")
                        : std::string_view(s->text, static_cast<std::size_t>(s->length));
  }
};

TEST_F(RestoreChainedState, PlainStartLeavesOnlyATemporaryCopy) {
  for (const std::string text : {"plain words here", ""}) {
    SCOPED_TRACE(text);
    core::info().argument_text = text;
    const std::uint32_t top = temporary_string_top;
    const std::uint32_t live = core::live_string_records();

    restore_chained_state();

    // Exactly one temporary is added, in the slot that was the top before, even when the text is
    // empty.
    ASSERT_EQ(temporary_string_top, top + 1);
    const string_descriptor* copy = core::temporary_string_at(top);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(text_of(copy), text);
    EXPECT_EQ(core::info().argument_text, text);
    EXPECT_EQ(fs::current_path(), scratch());

    // The first boundary that frees temporaries takes the copy back.
    free_temporary_strings(top, 0);
    EXPECT_EQ(temporary_string_top, top);
    // The count of live records is back too, so the copy's record was released and not just
    // dropped from the stack.
    EXPECT_EQ(core::live_string_records(), live);
  }
}

TEST_F(RestoreChainedState, ChainedStartCopiesTheWholeTextThenShortensIt) {
  fs::create_directory("next");
  chain_test::handover_writer w;
  w.first_word().folder("next").screen_mode(13).last_word();
  w.save("chain007.tmp");
  const std::string whole = "--flag (unique-tag:=/@*$+-)chain007.tmp";
  core::info().argument_text = whole;
  const std::uint32_t top = temporary_string_top;

  restore_chained_state();

  ASSERT_EQ(temporary_string_top, top + 1);
  // The copy still has the suffix, so it was taken before the text was shortened. "--flag " plus
  // 32 makes 39, and 33 fewer leaves "--flag".
  EXPECT_EQ(text_of(core::temporary_string_at(top)), whole);
  EXPECT_EQ(core::info().argument_text, "--flag");
  EXPECT_EQ(fs::current_path(), scratch() / "next");
  // The working directory has changed by now, so the file has to be looked up by its full path.
  EXPECT_FALSE(fs::exists(scratch() / "chain007.tmp"));
  EXPECT_EQ(screen::inspect_screen().mode, 13);
  EXPECT_EQ(pending_error.load(), 0);
}

}  // namespace
