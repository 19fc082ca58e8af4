// x87 control and rounding for the program thread, and the floating-point fault handler.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/runtime.h"

namespace {

constexpr std::int32_t error_division_by_zero = 11;
constexpr long double two_to_63 = 9223372036854775808.0L;
constexpr long double two_to_64 = 18446744073709551616.0L;

}  // namespace

void reset_fpu_control_word() {
#if defined(__x86_64__) || defined(__i386__)
  // All exceptions masked, 64-bit significand, round to nearest even.
  const std::uint16_t control_word = 0x037F;
  asm volatile("fldcw %0" : : "m"(control_word));
#else
  // No x87 on this processor: its floating point already rounds to nearest even.
#endif
}

std::int64_t round_to_integer(long double value) {
#if defined(__x86_64__) || defined(__i386__)
  long double rounded;
  asm("frndint" : "=t"(rounded) : "0"(value));  // in the current x87 rounding mode
  if (rounded >= two_to_63 && rounded < two_to_64) {
    return std::bit_cast<std::int64_t>(static_cast<std::uint64_t>(rounded));
  }
  std::int64_t result;
  asm("fistpll %0" : "=m"(result) : "t"(rounded) : "st");
  return result;
#else
  const long double rounded = std::nearbyint(value);
  if (rounded >= two_to_63 && rounded < two_to_64) {
    return std::bit_cast<std::int64_t>(static_cast<std::uint64_t>(rounded));
  }
  // What the x87 stores for a value that no signed 64-bit integer holds.
  if (!(rounded >= -two_to_63 && rounded < two_to_63)) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(rounded);
#endif
}

void on_division_fault(int /*signal_number*/) { raise_error(error_division_by_zero); }
