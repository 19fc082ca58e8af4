// String operations when memory runs out: each raises its critical number and leaves the
// records as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/runtime.h"
#include "runtime/core/strings_debug.h"
#include "tests/unit/core/raise_error_double.h"

namespace {

// Literal strings wrap these bytes without copying, so the array has to outlive each record made
// from it. The length passed is 6, which leaves out the terminating zero.
const char abcdef[] = "abcdef";

// The strings a case starts from, made before memory runs out.
struct prepared {
  string_descriptor* owned = nullptr;    // "abc", not a temporary
  string_descriptor* literal = nullptr;  // "abcdef", a read-only temporary
};

struct memory_case {
  const char* name;
  // A set of core::string_fault_ bits that can be combined with |. Zero is for a case whose
  // request fails by itself.
  unsigned faults;
  // A plain function pointer, so the lambdas in the table cannot capture and reach their strings
  // through the argument.
  void (*run)(prepared&);
  std::int32_t expected;
};

class StringMemory : public ::testing::TestWithParam<memory_case> {
 protected:
  void SetUp() override {
    core::reset_strings_for_tests();
    core_test::reset_raised();
  }
  void TearDown() override { core::reset_strings_for_tests(); }
};

// One body serves the whole table: build the strings, note the counts, run the operation with the
// chosen memory failing, then compare. Equal counts mean that whatever the operation had taken
// before it failed was given back.
TEST_P(StringMemory, RaisesItsNumberAndKeepsTheRecords) {
  const memory_case& c = GetParam();
  prepared p;
  p.owned = new_string(3, 0);
  std::memcpy(p.owned->text, "abc", 3);
  p.literal = new_string_from_literal(abcdef, 6);
  const std::uint32_t live = core::live_string_records();
  const std::uint32_t top = temporary_string_top;

  // The faults are on just around the tested call. Switched on earlier they would break the
  // preparation, and left on they would reach into later tests.
  core::fail_string_memory_for_tests(c.faults);
  EXPECT_THROW(c.run(p), core_test::raised_error);
  core::fail_string_memory_for_tests(0);

  EXPECT_EQ(core_test::last_raised(), c.expected);
  EXPECT_EQ(core::live_string_records(), live);
  EXPECT_EQ(temporary_string_top, top);
  // For AssignCopy this shows that the old text is kept until the new bytes are there.
  EXPECT_EQ(std::string(p.owned->text, 3), "abc");
  // A temporary argument is consumed on success only, so after a failure it still sits in its
  // place and can be released in the usual way.
  EXPECT_EQ(core::temporary_string_at(p.literal->temporary_position), p.literal);  // not consumed
}

// The number depends on the operation and on what ran out: a missing temporary place gives 512
// from new_string, new_string_from_literal and left_substring alike, while record and byte
// failures have a number for each operation. The request for 0x80000000 bytes is one above the
// largest signed 32-bit length, so it fails with no fault set.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringMemory,
    ::testing::Values(
        memory_case{"NewStringRecord", core::string_fault_records,
                    [](prepared&) { new_string(4, 0); }, 508},
        memory_case{"NewStringBytes", core::string_fault_bytes,
                    [](prepared&) { new_string(4, 0); }, 508},
        memory_case{"NewStringTooLongForARecord", 0,
                    [](prepared&) { new_string(0x80000000u, 0); }, 508},
        memory_case{"NewTemporaryPlace", core::string_fault_temporaries,
                    [](prepared&) { new_string(4, 1); }, 512},
        memory_case{"LiteralRecord", core::string_fault_records,
                    [](prepared&) { new_string_from_literal(abcdef, 6); }, 511},
        memory_case{"LiteralPlace", core::string_fault_temporaries,
                    [](prepared&) { new_string_from_literal(abcdef, 6); }, 512},
        memory_case{"AssignCopy", core::string_fault_bytes,
                    [](prepared& p) { assign_string(p.owned, p.literal); }, 509},
        memory_case{"LeftRecord", core::string_fault_records,
                    [](prepared& p) { left_substring(p.literal, 2); }, 510},
        memory_case{"LeftBytes", core::string_fault_bytes,
                    [](prepared& p) { left_substring(p.literal, 2); }, 510},
        memory_case{"LeftPlace", core::string_fault_temporaries,
                    [](prepared& p) { left_substring(p.literal, 2); }, 512}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StringMemoryNeeds, NothingWhenNoFreshMemoryIsNeeded) {
  core::reset_strings_for_tests();
  string_descriptor* work = new_string(0, 0);
  // Both records are made before the faults go on. The temporary already owns its four bytes, so
  // it can be shortened to 2 and then handed to the work string without a new block or place.
  string_descriptor* temp = new_string(4, 1);
  core::fail_string_memory_for_tests(core::string_fault_bytes | core::string_fault_temporaries);
  // Take-over, in-place shortening and releases need no fresh memory.
  assign_string(work, left_substring(temp, 2));
  // The take-over has left a mark in the temporary's place, so this only lowers the top. The bytes
  // now belong to the work string and go with it.
  free_temporary_strings(0, 0);
  free_string(work);
  core::fail_string_memory_for_tests(0);
  EXPECT_EQ(core::live_string_records(), 0u);
  core::reset_strings_for_tests();
}

}  // namespace
