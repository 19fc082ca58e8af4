// Internal to the string operations: the pool of string records, the temporary-string list
// and the byte allocator that every string operation goes through.
// Needs raise_error for memory failures. Program thread only; nothing here takes a lock.
#pragma once

#include <cstdint>

#include "platform/runtime.h"

namespace core {

// The error numbers raised when memory for a string operation runs out.
enum string_memory_error : std::int32_t {
  string_error_new = 508,
  string_error_assign = 509,
  string_error_left = 510,
  string_error_literal = 511,
  string_error_temporaries = 512,
};

// raise_error(error) for a critical number, which does not come back; aborts if it does.
[[noreturn]] void out_of_string_memory(std::int32_t error);

// A fresh record (all fields zero except `record_index`), or out_of_string_memory(error) when
// the pool cannot grow. Never returns null.
string_descriptor* take_string_record(std::int32_t error);

// Releases a record: takes a temporary off the list (leaving a mark), frees the bytes that it
// owns and makes the record reusable. It must be a live record of the pool; aborts otherwise,
// a second release among them. A take-over empties `text` first so the bytes survive.
void release_string_record(string_descriptor* record);

// Makes sure one more temporary can be registered (error 512 otherwise), so that
// register_temporary_string cannot fail afterwards.
void reserve_temporary_place();
void register_temporary_string(string_descriptor* record);

// The string registered at a place of the list; null for a mark or a place never used.
string_descriptor* registered_temporary(std::uint32_t position);

// Owned bytes (null for 0 bytes); false when they cannot be had, so the caller can undo its
// own steps before out_of_string_memory.
bool allocate_string_bytes(std::int32_t size, char** bytes);
void free_string_bytes(char* bytes);

// True when the string owns its bytes (neither read-only nor fixed-length).
inline bool owns_bytes(const string_descriptor& s) {
  return (s.flags & (string_flag_read_only | string_flag_fixed_length)) == 0;
}
inline bool is_temporary(const string_descriptor& s) {
  return (s.flags & string_flag_temporary) != 0;
}

}  // namespace core
