// The runtime operation that the main routine's set-up calls: a temporary copy of the argument
// text on every start, then the chained start's steps on the text that start-up built.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "platform/runtime.h"
#include "runtime/chain/restore.h"
#include "runtime/core/program_info.h"

namespace {

// Registered as a temporary, so the first statement boundary that frees temporaries releases it.
void register_argument_copy(const std::string& text) {
  const std::size_t length =
      std::min<std::size_t>(text.size(), std::numeric_limits<std::int32_t>::max());
  string_descriptor* copy = new_string(static_cast<std::uint32_t>(length), 1);
  if (copy != nullptr && copy->text != nullptr && length > 0) {
    std::memcpy(copy->text, text.data(), length);
  }
}

}  // namespace

void restore_chained_state() {
  std::string& text = core::info().argument_text;
  register_argument_copy(text);
  chain::restore_from_handover(text);
}
