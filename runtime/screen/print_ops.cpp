// print_string and wrap_if_not_fitting: text output to the write page.
#include <cstdint>
#include <mutex>

#include "platform/runtime.h"
#include "runtime/screen/screen_state.h"
#include "runtime/screen/text_output.h"

void print_string(string_descriptor* text, std::int32_t new_line) {
  if (pending_error.load() != 0) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text ? text->text : nullptr);
  const std::size_t length = text && text->length > 0 && bytes ? text->length : 0;
  std::int32_t error = 0;
  {
    auto& s = screen::current();
    std::lock_guard lock(s.mutex);
    error = screen::write_text(s, *s.write, bytes, length, new_line != 0);
  }
  if (error) raise_error(error);
}

// Looks at no pending error: the caller only asks while none is pending.
void wrap_if_not_fitting(string_descriptor* text) {
  const std::size_t length = text && text->length > 0 ? text->length : 0;
  std::int32_t error = 0;
  {
    auto& s = screen::current();
    std::lock_guard lock(s.mutex);
    if (screen::needs_wrap(*s.write, length)) error = screen::new_line(s, *s.write);
  }
  if (error) raise_error(error);
}
