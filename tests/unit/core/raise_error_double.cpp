// Stands in for the lead's raise_error inside this test program only.
#include "tests/unit/core/raise_error_double.h"

#include "platform/runtime.h"

namespace core_test {
namespace {
std::int32_t last = 0;
}

std::int32_t last_raised() { return last; }
void reset_raised() { last = 0; }

}  // namespace core_test

void raise_error(std::int32_t error_number) {
  core_test::last = error_number;
  throw core_test::raised_error{error_number};
}
