// Rounding in the x87 mode that the program thread sets up, and the division fault handler.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/runtime.h"
#include "tests/unit/core/raise_error_double.h"

namespace {

constexpr long double two_to_63 = 9223372036854775808.0L;

std::uint64_t bits(std::int64_t v) { return static_cast<std::uint64_t>(v); }

// Tests here change the thread's rounding mode, so each one must hand back round-to-nearest.
// RoundsInTheCurrentMode, for example, ends in truncation, which a later test in this process
// would otherwise inherit.
class Fpu : public ::testing::Test {
 protected:
  void TearDown() override {
    std::fesetround(FE_TONEAREST);
    reset_fpu_control_word();
  }
};

#if defined(__x86_64__) || defined(__i386__)
// FE_UPWARD first sets the rounding field (bits 10 and 11) to a value other than nearest, so the
// check fails if the reset does nothing. In 0x037F that field is 0 (nearest, ties to even), the
// precision field selects the full 64-bit significand and the six exceptions are masked.
TEST_F(Fpu, ResetLoadsTheControlWord) {
  std::fesetround(FE_UPWARD);
  reset_fpu_control_word();
  std::uint16_t word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  EXPECT_EQ(word, 0x037F);
}
#endif

TEST_F(Fpu, RoundsToNearestWithTiesToEvenAfterReset) {
  std::fesetround(FE_UPWARD);  // whatever the thread had before
  reset_fpu_control_word();
  struct tie {
    long double value;
    std::int64_t expected;
  };
  // The ties come in pairs around an even number: 1.5 and 2.5 both give 2, where rounding halves
  // away from zero would give 3 for 2.5. The 2.4999 and 2.5001 rows show that only an exact half
  // goes to the even side.
  const tie cases[] = {
      {0.5L, 0},   {1.5L, 2},   {2.5L, 2},     {-2.5L, -2},  {-0.5L, 0},
      {3.5L, 4},   {-1.5L, -2}, {2.4999L, 2},  {2.5001L, 3}, {-2.5001L, -3},
      {1.0L, 1},   {10.0L, 10}, {11.0L, 11},   {0.0L, 0},
      {-9223372036854775808.0L, std::numeric_limits<std::int64_t>::min()},
      {4503599627370496.5L, 4503599627370496},  // 2^52 + 0.5: exact only in 80 bits
  };
  for (const tie& c : cases) {
    EXPECT_EQ(round_to_integer(c.value), c.expected) << static_cast<double>(c.value);
  }
  // The program's letter counts: floats widened exactly.
  for (float f = 1.0f; f <= 10.0f; f += 1.0f) {
    EXPECT_EQ(round_to_integer(static_cast<long double>(f)), static_cast<std::int64_t>(f));
  }
}

TEST_F(Fpu, ValuesFrom2To63GiveTheirUnsignedRounding) {
  reset_fpu_control_word();
  // From 2^63 up the result no longer fits a signed value, so it is compared as a bit pattern:
  // 2^63 comes back as the most negative int64, and 2^64 - 1 as -1.
  EXPECT_EQ(bits(round_to_integer(two_to_63)), 9223372036854775808ull);
  EXPECT_EQ(bits(round_to_integer(two_to_63 + 2048.0L)), 9223372036854777856ull);
  EXPECT_EQ(bits(round_to_integer(18446744073709551615.0L)), 18446744073709551615ull);
  // Just below 2^63 a tie rounds to the even neighbour, which is 2^63 itself.
  EXPECT_EQ(bits(round_to_integer(two_to_63 - 0.5L)), 9223372036854775808ull);
  EXPECT_EQ(round_to_integer(two_to_63 - 1.0L), std::numeric_limits<std::int64_t>::max());
}

// The indefinite integer is also the correct answer for -2^63 and the bit pattern for 2^63, so a
// caller cannot tell an out-of-range value from the result alone.
TEST_F(Fpu, OutOfRangeGivesTheIndefiniteInteger) {
  reset_fpu_control_word();
  constexpr std::int64_t indefinite = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(round_to_integer(18446744073709551616.0L), indefinite);  // 2^64
  EXPECT_EQ(round_to_integer(-two_to_63 - 1.0L), indefinite);
  EXPECT_EQ(round_to_integer(std::numeric_limits<long double>::quiet_NaN()), indefinite);
}

// There is no control word reset here, because round_to_integer has to follow the mode in force:
// -2.5 gives -3 downward, while -2.9 gives -2 toward zero.
TEST_F(Fpu, RoundsInTheCurrentMode) {
  std::fesetround(FE_DOWNWARD);
  EXPECT_EQ(round_to_integer(2.5L), 2);
  EXPECT_EQ(round_to_integer(-2.5L), -3);
  std::fesetround(FE_UPWARD);
  EXPECT_EQ(round_to_integer(2.1L), 3);
  std::fesetround(FE_TOWARDZERO);
  EXPECT_EQ(round_to_integer(-2.9L), -2);
}

TEST(DivisionFault, RaisesDivisionByZero) {
  // Clearing the recorded number first ties the 11 below to this call.
  core_test::reset_raised();
  EXPECT_THROW(on_division_fault(8), core_test::raised_error);
  EXPECT_EQ(core_test::last_raised(), 11);
}

}  // namespace
