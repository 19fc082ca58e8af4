/*
 * Holds the one program_info, created with empty strings on first use.
 */
#include "runtime/core/program_info.h"

namespace core {

program_info& info() {
  static program_info value;
  return value;
}

}  // namespace core
