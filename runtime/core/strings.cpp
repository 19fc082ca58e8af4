// The string operations of the program: making, assigning, cutting and releasing strings.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "runtime/core/string_records.h"

namespace {

// Returns only when the condition holds, so the code after a call may rely on it; otherwise the
// process ends.
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "strings: %s\n", what);
  std::abort();
}

// memcpy/memmove/memset must not see a null pointer, even for 0 bytes.
void copy_bytes(char* to, const char* from, std::int32_t count) {
  if (count > 0) std::memmove(to, from, static_cast<std::size_t>(count));
}

// Moves the source's buffer into the destination without copying text. The source must own its
// bytes and be a different record; it is released here, so the caller may not touch it again.
void take_over_bytes(string_descriptor* destination, string_descriptor* source) {
  if (core::owns_bytes(*destination)) core::free_string_bytes(destination->text);
  destination->text = source->text;
  destination->length = source->length;
  destination->capacity = source->capacity;
  // Only this bit is cleared: the destination's other flags describe its record, not the bytes it
  // has just received.
  destination->flags &= static_cast<std::uint8_t>(~string_flag_read_only);
  // Emptied before the release, which would otherwise free the buffer the destination now holds.
  source->text = nullptr;
  source->length = 0;
  source->capacity = 0;
  core::release_string_record(source);
}

// A fixed-length destination keeps its length: the text is cut to it or padded with spaces.
void copy_into_fixed(string_descriptor* destination, const string_descriptor* source) {
  // With a destination of 10, a source of 3 bytes is followed by 7 spaces, and a source of 12
  // loses its last 2.
  const std::int32_t kept = std::min(source->length, destination->length);
  copy_bytes(destination->text, source->text, kept);
  if (destination->length > kept) {
    std::memset(destination->text + kept, ' ', static_cast<std::size_t>(destination->length - kept));
  }
}

// The destination ends up owning a copy of the source's bytes. The source may point into the
// destination's old bytes, so those are given back only after the copy.
void copy_into_owned(string_descriptor* destination, const string_descriptor* source) {
  // A large enough buffer is reused and keeps its capacity: 4 bytes assigned into a capacity of 10
  // leave 10 for later assignments.
  if (core::owns_bytes(*destination) && destination->capacity >= source->length) {
    copy_bytes(destination->text, source->text, source->length);
  } else {
    char* fresh = nullptr;
    // Allocated before the destination is touched, so its old text is still whole if memory runs
    // out.
    if (!core::allocate_string_bytes(source->length, &fresh)) {
      core::out_of_string_memory(core::string_error_assign);
    }
    copy_bytes(fresh, source->text, source->length);
    if (core::owns_bytes(*destination)) core::free_string_bytes(destination->text);
    destination->text = fresh;
    destination->capacity = source->length;
    destination->flags &= static_cast<std::uint8_t>(~string_flag_read_only);
  }
  destination->length = source->length;
}

}  // namespace

// The text bytes are left unset for the caller to fill in; for length 0 the text pointer is null.
string_descriptor* new_string(std::uint32_t length, std::uint8_t temporary) {
  // The record holds a signed 32-bit length: anything longer cannot be had.
  if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
    core::out_of_string_memory(core::string_error_new);
  }
  const auto size = static_cast<std::int32_t>(length);
  // The place in the list is secured before a record is taken, so registering at the end has no
  // memory left to ask for.
  if (temporary != 0) core::reserve_temporary_place();
  string_descriptor* record = core::take_string_record(core::string_error_new);
  if (!core::allocate_string_bytes(size, &record->text)) {
    // Given back first, because the error call below does not return.
    core::release_string_record(record);
    core::out_of_string_memory(core::string_error_new);
  }
  record->length = size;
  record->capacity = size;
  if (temporary != 0) core::register_temporary_string(record);
  return record;
}

// The record points straight at the literal, so those bytes must outlive it. Its capacity stays 0.
string_descriptor* new_string_from_literal(const char* bytes, std::int32_t length) {
  require(length >= 0 && (bytes != nullptr || length == 0), "bad literal");
  core::reserve_temporary_place();
  string_descriptor* record = core::take_string_record(core::string_error_literal);
  record->text = const_cast<char*>(bytes);  // read-only: never written, moved or freed
  record->length = length;
  record->flags = string_flag_read_only;
  core::register_temporary_string(record);
  return record;
}

// A temporary source is used up by the assignment: its record is released, and its buffer is moved
// rather than copied where possible. Other sources stay as they were.
string_descriptor* assign_string(string_descriptor* destination, string_descriptor* source) {
  require(destination != nullptr && source != nullptr, "null string");
  if (destination == source) return destination;
  // Tested first, because a fixed-length string must keep its own buffer and length even when the
  // source's buffer could be taken.
  if ((destination->flags & string_flag_fixed_length) != 0) {
    copy_into_fixed(destination, source);
  } else if (core::is_temporary(*source) && core::owns_bytes(*source)) {
    // The source is already released inside this call; reaching the release below would be a
    // second one, which aborts.
    take_over_bytes(destination, source);
    return destination;
  } else {
    copy_into_owned(destination, source);
  }
  if (core::is_temporary(*source)) core::release_string_record(source);
  return destination;
}

string_descriptor* left_substring(string_descriptor* source, std::int32_t count) {
  require(source != nullptr, "null string");
  // For a string of 5, a count of -3 becomes 0, and a count of 9 becomes 5 and returns the source
  // itself.
  count = std::max(std::min(count, source->length), 0);
  if (count == source->length) return source;
  // An owned temporary is shortened in place; its capacity still tells the real buffer size.
  if (core::is_temporary(*source) && core::owns_bytes(*source)) {
    source->length = count;
    return source;
  }
  core::reserve_temporary_place();
  string_descriptor* result = core::take_string_record(core::string_error_left);
  if (!core::allocate_string_bytes(count, &result->text)) {
    core::release_string_record(result);
    core::out_of_string_memory(core::string_error_left);
  }
  copy_bytes(result->text, source->text, count);
  result->length = count;
  result->capacity = count;
  core::register_temporary_string(result);
  // Released only now, since the copy above reads its bytes.
  if (core::is_temporary(*source)) core::release_string_record(source);
  return result;
}

void free_string(string_descriptor* text) {
  require(text != nullptr, "null string");
  core::release_string_record(text);
}

// Walks down from the top: with top 6 and position 3, places 5, 4 and 3 are released and 0 to 2
// stay. Null places, left by marks or by temporaries already used up, are passed over.
std::int32_t free_temporary_strings(std::uint32_t position, std::int32_t passthrough) {
  while (temporary_string_top > position) {
    --temporary_string_top;
    if (string_descriptor* s = core::registered_temporary(temporary_string_top)) {
      core::release_string_record(s);
    }
  }
  return passthrough;
}
