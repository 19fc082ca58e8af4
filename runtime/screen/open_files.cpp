#include "runtime/screen/open_files.h"

namespace screen {

void close_all_files() {}

}  // namespace screen
