// String records: assignment, left substrings, temporaries and their release.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/runtime.h"
#include "runtime/core/strings_debug.h"

namespace {

// An empty record's text pointer is not read, so it may be null.
std::string text_of(const string_descriptor* s) {
  return s->length == 0 ? std::string() : std::string(s->text, static_cast<std::size_t>(s->length));
}

enum class kind {
  owned_temporary,  // new_string(n, 1) filled with the text
  owned,            // new_string(n, 0) filled with the text: not a temporary
  literal,          // new_string_from_literal over the test's own bytes
  fixed,            // a fixed-length string over a buffer that the test owns
};

class Strings : public ::testing::Test {
 protected:
  void SetUp() override { core::reset_strings_for_tests(); }
  void TearDown() override { core::reset_strings_for_tests(); }

  // Builds a string of the wanted kind. The literal and fixed kinds each have one buffer in the
  // fixture, so making another of the same kind replaces the bytes behind the earlier one. The
  // caller releases owned and fixed strings with free_string; the other two hold a temporary place
  // and can go with free_temporary_strings.
  string_descriptor* make(kind k, std::string_view text) {
    const auto length = static_cast<std::int32_t>(text.size());
    switch (k) {
      case kind::owned_temporary:
      case kind::owned: {
        // The comparison gives 1 or 0, which is the temporary argument of new_string.
        string_descriptor* s = new_string(static_cast<std::uint32_t>(length), k == kind::owned_temporary);
        if (length > 0) std::memcpy(s->text, text.data(), text.size());
        return s;
      }
      case kind::literal: {
        literal_bytes_ = std::string(text);
        return new_string_from_literal(literal_bytes_.data(), length);
      }
      case kind::fixed: {
        fixed_bytes_ = std::string(text);
        // A fixed string starts as an empty record that is not a temporary, and is then pointed at
        // the buffer. Its length is the fixed size that assign_string pads or cuts to.
        string_descriptor* s = new_string(0, 0);
        s->flags = string_flag_fixed_length;
        s->text = fixed_bytes_.data();
        s->length = length;
        return s;
      }
    }
    return nullptr;
  }

  std::string literal_bytes_;  // must not change while a literal string wraps it
  std::string fixed_bytes_;
};

TEST_F(Strings, EmptyStringExistsBeforeAnyOperation) {
  ASSERT_NE(empty_string, nullptr);
  EXPECT_EQ(empty_string->length, 0);
  EXPECT_EQ(empty_string->flags & (string_flag_temporary | string_flag_read_only), 0);
  // The permanent empty string is left out of the live count, so tests can expect exactly 0 once
  // their own records are gone.
  EXPECT_EQ(core::live_string_records(), 0u);
}

TEST_F(Strings, NewStringRegistersOnlyTemporaries) {
  // Places are checked relative to this top, so the test does not depend on where the table
  // starts.
  const std::uint32_t top = temporary_string_top;
  string_descriptor* work = new_string(0, 0);
  EXPECT_EQ(work->length, 0);
  EXPECT_EQ(work->flags, 0);
  EXPECT_EQ(temporary_string_top, top);

  string_descriptor* temp = new_string(5, 1);
  EXPECT_EQ(temp->length, 5);
  EXPECT_NE(temp->text, nullptr);
  EXPECT_EQ(temporary_string_top, top + 1);
  EXPECT_EQ(core::temporary_string_at(top), temp);
  EXPECT_EQ(core::live_string_records(), 2u);

  free_string(work);
  free_string(temp);
  EXPECT_EQ(core::temporary_string_at(top), nullptr);  // a mark now
  EXPECT_EQ(core::live_string_records(), 0u);
}

TEST_F(Strings, LiteralIsWrappedWithoutCopy) {
  static const char caption[] = "chargement image";
  string_descriptor* s = new_string_from_literal(caption, 16);
  EXPECT_EQ(s->text, caption);
  EXPECT_EQ(s->length, 16);
  // An exact comparison: a wrapped literal is registered as a temporary, and the read-only flag
  // marks its bytes as not its own.
  EXPECT_EQ(s->flags, string_flag_temporary | string_flag_read_only);
  free_string(s);  // must not free the literal (a sanitizer run would say so)
  EXPECT_STREQ(caption, "chargement image");
}

struct assign_case {
  const char* name;
  kind destination;
  const char* destination_text;
  kind source;
  const char* source_text;
  const char* expected;
  bool takes_over;       // the destination ends up with the source's own bytes
  bool source_released;  // the source record was consumed
};

// Takes make() and the resets from Strings and adds the table row as parameter.
class AssignString : public Strings, public ::testing::WithParamInterface<assign_case> {};

// The central rule is ownership: a temporary source is used up by the assignment, while any other
// source stays valid and its caller still has to release it. A take-over moves the bytes without
// copying, which needs a source that owns them and a destination without a fixed length.
TEST_P(AssignString, HoldsTheTextAndConsumesOnlyTemporaries) {
  const assign_case& c = GetParam();
  string_descriptor* destination = make(c.destination, c.destination_text);
  // The destination and source buffers of the fixture are distinct: fixed destinations and
  // literal sources never share one.
  string_descriptor* source = make(c.source, c.source_text);
  // The source's fields are read before the assignment, because its record may be released by it
  // and must not be looked at afterwards.
  const char* source_bytes = source->text;
  const std::uint32_t source_place = source->temporary_position;
  const bool source_was_temporary = (source->flags & string_flag_temporary) != 0;
  const bool destination_is_temporary = (destination->flags & string_flag_temporary) != 0;
  const std::uint32_t live_before = core::live_string_records();

  EXPECT_EQ(assign_string(destination, source), destination);

  EXPECT_EQ(text_of(destination), c.expected);
  if (c.takes_over) {
    EXPECT_EQ(destination->text, source_bytes);
  } else if (source_bytes != nullptr) {
    EXPECT_NE(destination->text, source_bytes);
  }
  // The destination keeps its record in every case, so the count drops by one when the source was
  // consumed and otherwise stays the same.
  EXPECT_EQ(core::live_string_records(), live_before - (c.source_released ? 1 : 0));
  if (source_was_temporary) {
    EXPECT_EQ(core::temporary_string_at(source_place), nullptr);
  }
  if (!c.source_released) {
    EXPECT_EQ(text_of(source), c.source_text);
  }
  if (c.source == kind::literal) {
    EXPECT_EQ(literal_bytes_, c.source_text);
  }

  // Everything left is released exactly once: a second release would abort.
  free_temporary_strings(0, 0);
  if (!destination_is_temporary) free_string(destination);
  if (!c.source_released && !source_was_temporary) free_string(source);
  EXPECT_EQ(core::live_string_records(), 0u);
}

// The fixed rows show both sides of the length rule: "abc" into 6 places gets three spaces, and
// "abcdef" into 3 places is cut to "abc". That second source is an owned temporary, yet its bytes
// are copied, since a fixed string has to keep its own buffer. A read-only destination gets new
// bytes because the ones it wraps must not be written.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssignString,
    ::testing::Values(
        assign_case{"OwnedTemporaryIsTakenOver", kind::owned, "old", kind::owned_temporary,
                    "Chargement", "Chargement", true, true},
        assign_case{"LiteralIsCopiedThenReleased", kind::owned, "", kind::literal,
                    "Chargement ...", "Chargement ...", false, true},
        assign_case{"NonTemporaryIsCopiedAndKept", kind::owned, "xx", kind::owned, "abc", "abc",
                    false, false},
        assign_case{"EmptyLiteralEmptiesTheDestination", kind::owned, "abc", kind::literal, "",
                    "", false, true},
        assign_case{"FixedPadsWithSpaces", kind::fixed, "XXXXXX", kind::literal, "abc",
                    "abc   ", false, true},
        assign_case{"FixedCutsAndDoesNotTakeOver", kind::fixed, "XXX", kind::owned_temporary,
                    "abcdef", "abc", false, true},
        assign_case{"FixedCopiesANonTemporary", kind::fixed, "XXXX", kind::owned, "abcdefg",
                    "abcd", false, false},
        assign_case{"ReadOnlyDestinationGetsItsOwnBytes", kind::literal, "lit", kind::owned,
                    "xyz", "xyz", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses local arrays because make() has a single fixed buffer. The two characters are copied and
// two spaces fill up the four.
TEST_F(Strings, FixedFromFixedSharesNoBuffer) {
  char a[4] = {'X', 'X', 'X', 'X'};
  char b[2] = {'h', 'i'};
  string_descriptor* destination = new_string(0, 0);
  destination->flags = string_flag_fixed_length;
  destination->text = a;
  destination->length = 4;
  string_descriptor* source = new_string(0, 0);
  source->flags = string_flag_fixed_length;
  source->text = b;
  source->length = 2;
  assign_string(destination, source);
  EXPECT_EQ(std::string(a, 4), "hi  ");
  // The text lies on the stack, so releasing a fixed string must give back its record without
  // freeing the buffer.
  free_string(destination);
  free_string(source);
  EXPECT_EQ(core::live_string_records(), 0u);
}

// A temporary is the risky case: treated as an ordinary source it would be consumed, and the
// destination, being the same record, would go with it.
TEST_F(Strings, AssignToItselfChangesNothing) {
  string_descriptor* s = make(kind::owned_temporary, "abc");
  EXPECT_EQ(assign_string(s, s), s);
  EXPECT_EQ(text_of(s), "abc");
  EXPECT_EQ(core::temporary_string_at(s->temporary_position), s);  // not consumed
  free_temporary_strings(0, 0);
  EXPECT_EQ(core::live_string_records(), 0u);
}

TEST_F(Strings, CopyFromBytesInsideTheDestination) {
  // A literal over the destination's own bytes: the overlapping copy must keep them intact.
  string_descriptor* destination = make(kind::owned, "abcdef");
  // The literal covers "bcde" inside the destination's own block. The old block may therefore not
  // be freed or overwritten before those four bytes have been carried over. The literal is a
  // temporary and is released by the assignment, which leaves one record to free.
  assign_string(destination, new_string_from_literal(destination->text + 1, 4));
  EXPECT_EQ(text_of(destination), "bcde");
  free_string(destination);
  EXPECT_EQ(core::live_string_records(), 0u);
}

struct left_case {
  const char* name;
  kind source;
  const char* text;
  std::int32_t count;
  const char* expected;
  bool same_record;      // the source itself comes back
  bool source_released;  // the source record was consumed
};

class LeftSubstring : public Strings, public ::testing::WithParamInterface<left_case> {};

// There are two outcomes. If the clamped count equals the length, or the source is a temporary
// that owns its bytes, the source itself comes back. Otherwise the result is a new temporary with
// a copy, and a temporary source is released.
TEST_P(LeftSubstring, CountsAreClampedAndTemporariesConsumedOnce) {
  const left_case& c = GetParam();
  string_descriptor* source = make(c.source, c.text);
  const char* source_bytes = source->text;
  const bool source_was_temporary = (source->flags & string_flag_temporary) != 0;
  const std::uint32_t live_before = core::live_string_records();
  const std::uint32_t top_before = temporary_string_top;

  string_descriptor* result = left_substring(source, c.count);

  EXPECT_EQ(text_of(result), c.expected);
  EXPECT_EQ(result == source, c.same_record);
  if (c.same_record) {
    EXPECT_EQ(result->text, source_bytes);  // shortened in place, never copied
    EXPECT_EQ(core::live_string_records(), live_before);
    EXPECT_EQ(temporary_string_top, top_before);
  } else {
    // The exact comparison excludes the read-only flag, so this result owns its bytes and a later
    // assign_string can take them over.
    EXPECT_EQ(result->flags, string_flag_temporary);  // a new owning temporary
    EXPECT_EQ(core::temporary_string_at(result->temporary_position), result);
    // The top rises by one even when the source was released, because the source's place stays in
    // the table as a mark.
    EXPECT_EQ(temporary_string_top, top_before + 1);
    // For a literal source this is +1 for the copy and -1 for the literal, so the count is
    // unchanged.
    EXPECT_EQ(core::live_string_records(), live_before + 1 - (c.source_released ? 1 : 0));
    if (!c.source_released) {
      EXPECT_EQ(text_of(source), c.text);
    }
  }
  if (c.source == kind::literal) {
    EXPECT_EQ(literal_bytes_, c.text);
  }

  // This releases the result when it is a temporary, along with a source that came back as itself.
  // A source that is not a temporary is left for the next line.
  free_temporary_strings(0, 0);
  if (!source_was_temporary && !c.source_released) free_string(source);
  EXPECT_EQ(core::live_string_records(), 0u);
}

// Clamping comes before the comparison with the length: 99 on "abc" becomes 3 and returns the
// source, while -5 becomes 0, differs from 3 and gives a new empty string. An empty source with
// count 0 matches its length and comes back itself. An owned temporary is shortened in place even
// down to nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeftSubstring,
    ::testing::Values(
        left_case{"LiteralGivesANewCopy", kind::literal, "Chargement...", 3, "Cha", false, true},
        left_case{"LiteralTenLetters", kind::literal, "Chargement...", 10, "Chargement", false,
                  true},
        left_case{"LiteralWholeLengthIsItself", kind::literal, "Chargement...", 13,
                  "Chargement...", true, false},
        left_case{"CountAboveLengthIsLowered", kind::literal, "abc", 99, "abc", true, false},
        left_case{"NegativeCountIsRaisedToZero", kind::literal, "abc", -5, "", false, true},
        left_case{"ZeroOfEmptyIsItself", kind::literal, "", 0, "", true, false},
        left_case{"OwnedTemporaryShortenedInPlace", kind::owned_temporary, "abcdef", 2, "ab",
                  true, false},
        left_case{"OwnedTemporaryToZero", kind::owned_temporary, "abcdef", -1, "", true, false},
        left_case{"NonTemporaryIsCopiedAndKept", kind::owned, "abcdef", 4, "abcd", false, false},
        left_case{"NonTemporaryWholeIsItself", kind::owned, "abcdef", 6, "abcdef", true, false},
        left_case{"FixedIsCopiedAndKept", kind::fixed, "abcdef", 1, "a", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The print statement of the counting loop, as the main routine runs it.
TEST_F(Strings, CountingLoopPrintLeavesNothingBehind) {
  static const char dots[] = "Chargement...";
  // The top is saved before the loop, and each pass has to return to it.
  const std::uint32_t saved = temporary_string_top;
  for (std::int32_t n = 1; n <= 10; ++n) {
    string_descriptor* work = new_string(0, 0);
    // For n = 3 the literal takes one place, "Cha" takes the next, and the literal is released
    // with its place left as a mark.
    string_descriptor* text = left_substring(new_string_from_literal(dots, 13), n);
    const char* copy = text->text;
    assign_string(work, text);
    EXPECT_EQ(work->text, copy);  // took the copy over
    EXPECT_EQ(text_of(work), std::string(dots, static_cast<std::size_t>(n)));
    EXPECT_EQ(core::live_string_records(), 1u);  // only the work string
    free_string(work);
    // Each pass uses two places, the literal's and the copy's. Without this call the top would
    // climb by two every time, although no record is left behind.
    free_temporary_strings(saved, 0);  // finds only marks
    EXPECT_EQ(temporary_string_top, saved);
    EXPECT_EQ(core::live_string_records(), 0u);
  }
  EXPECT_STREQ(dots, "Chargement...");
}

// Lays out live temporaries and marks above a saved position, then releases back to it. Strings
// below the position and strings that are not temporaries have to survive.
TEST_F(Strings, FreeTemporariesReleasesBackToThePositionPassingOverMarks) {
  string_descriptor* kept = make(kind::literal, "kept");  // place 0, below the position
  const std::uint32_t position = temporary_string_top;
  string_descriptor* a = make(kind::owned_temporary, "a");
  string_descriptor* b = make(kind::owned_temporary, "b");
  string_descriptor* work = new_string(0, 0);
  assign_string(work, b);  // b taken over: its place holds a mark
  string_descriptor* c = left_substring(make(kind::literal, "cc"), 1);  // literal released
  // The four places are a, b, the literal "cc" and c. The work string takes none, because it was
  // not made as a temporary.
  ASSERT_EQ(temporary_string_top, position + 4);
  EXPECT_EQ(core::temporary_string_at(position), a);
  EXPECT_EQ(core::temporary_string_at(position + 1), nullptr);
  EXPECT_EQ(core::temporary_string_at(position + 2), nullptr);
  EXPECT_EQ(core::temporary_string_at(position + 3), c);
  EXPECT_EQ(core::live_string_records(), 4u);  // kept, a, work, c

  // The second argument comes back unchanged, so a value can be passed through the release. Of the
  // four places just two hold records, a and c, which brings the live count from 4 to 2.
  EXPECT_EQ(free_temporary_strings(position, 42), 42);
  EXPECT_EQ(temporary_string_top, position);
  EXPECT_EQ(core::live_string_records(), 2u);  // kept, work
  EXPECT_EQ(core::temporary_string_at(0), kept);
  EXPECT_EQ(text_of(work), "b");

  // A position at or above the top releases nothing.
  EXPECT_EQ(free_temporary_strings(position, -7), -7);
  // A position above the top must not raise it, or places that were never filled would count as
  // used.
  EXPECT_EQ(free_temporary_strings(position + 10, 3), 3);
  EXPECT_EQ(temporary_string_top, position);
  EXPECT_EQ(core::live_string_records(), 2u);

  // Released places are used again.
  string_descriptor* d = make(kind::literal, "d");
  EXPECT_EQ(d->temporary_position, position);
  // Releases kept and d from their places. The work string still holds b's bytes and needs its own
  // release.
  free_temporary_strings(0, 0);
  free_string(work);
  EXPECT_EQ(core::live_string_records(), 0u);
}

// Callers hold plain pointers to records, so the pool may grow but must not move a record that is
// in use.
TEST_F(Strings, RecordsAreReusedAndStayPut) {
  std::vector<string_descriptor*> held;
  for (int i = 0; i < 1000; ++i) {
    held.push_back(new_string(1, 0));
    held.back()->text[0] = static_cast<char>('a' + i % 26);
  }
  // The pool grew many times; every earlier record is still where it was.
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(held[i]->text[0], static_cast<char>('a' + i % 26));
  string_descriptor* released = held[500];
  free_string(released);
  // The freed record is handed out again before an unused one. held[500] is therefore live once
  // more, and the loop below releases each of the 1000 records exactly once.
  EXPECT_EQ(new_string(0, 0), released);
  for (string_descriptor* s : held) free_string(s);
  EXPECT_EQ(core::live_string_records(), 0u);
}

using StringsDeathTest = Strings;

TEST_F(StringsDeathTest, ASecondReleaseAborts) {
  string_descriptor* s = new_string(3, 0);
  free_string(s);
  // The statement runs in a child process, so the abort leaves the records of this process as they
  // were for TearDown.
  EXPECT_DEATH(free_string(s), "released twice");
}

// free_string accepts only records from its pool. The permanent empty string and a descriptor on
// the stack both lie outside it, so each release aborts before anything is freed.
TEST_F(StringsDeathTest, ThePermanentEmptyStringIsNeverReleased) {
  EXPECT_DEATH(free_string(empty_string), "not a record");
  string_descriptor stranger{};
  EXPECT_DEATH(free_string(&stranger), "not a record");
}

}  // namespace
