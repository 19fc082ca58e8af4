// The string records, the temporary-string list and the permanent empty string.
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "runtime/core/string_records.h"
#include "runtime/core/strings_debug.h"

namespace core {
namespace {

// Ends the free list and stands for no index; 0 cannot do that, being the first real record.
constexpr std::uint32_t no_record = std::numeric_limits<std::uint32_t>::max();

// Made by constant initialisation, so it exists before any thread runs.
string_descriptor permanent_empty{nullptr, 0, 0, 0, no_record, 0};

// Records live in fixed chunks so that a reference stays valid while the pool grows.
constexpr std::uint32_t chunk_records = 256;

// The link counts only while the slot is on the free list; taking the record resets it.
struct record_slot {
  string_descriptor record;
  std::uint32_t next_free = no_record;
  bool live = false;
};

// Free slots form a linked list through their indexes, starting at free_head. An index covers all
// chunks: 300 is slot 44 of chunk 1. The temporaries vector may be longer than
// temporary_string_top, which alone says how much of it is in use.
struct string_pool {
  std::vector<std::unique_ptr<record_slot[]>> chunks;
  std::uint32_t free_head = no_record;
  std::uint32_t live_count = 0;
  std::vector<string_descriptor*> temporaries;  // a null entry is a mark
  unsigned faults = 0;  // string_memory_fault bits, for tests
};

// Never destroyed: what it holds stays valid (and reachable) until the process is gone.
string_pool& pool() {
  static auto* state = new string_pool;
  return *state;
}

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "strings: %s\n", what);
  std::abort();
}

// The index comes from the record itself, so the address is compared as well: a copy of a
// descriptor carries a valid index but lies elsewhere and is refused.
record_slot* slot_of(const string_descriptor* record) {
  string_pool& p = pool();
  check(record != nullptr, "null string record");
  const std::uint32_t index = record->record_index;
  const std::size_t chunk = index / chunk_records;
  check(index != no_record && chunk < p.chunks.size(), "not a record of the string pool");
  record_slot* slot = &p.chunks[chunk][index % chunk_records];
  check(&slot->record == record, "not a record of the string pool");
  return slot;
}

bool grow_pool() {
  string_pool& p = pool();
  // Keeps real indexes below no_record: at most 16777215 chunks, whose last index is 4294967039.
  if (p.chunks.size() >= no_record / chunk_records) return false;
  try {
    // Room is made first, so the push_back below cannot fail once free_head already points into
    // the new chunk.
    p.chunks.reserve(p.chunks.size() + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::unique_ptr<record_slot[]> chunk(new (std::nothrow) record_slot[chunk_records]);
  if (!chunk) return false;
  const auto first = static_cast<std::uint32_t>(p.chunks.size() * chunk_records);
  // Chain the new slots so that the lowest index is handed out first.
  for (std::uint32_t i = 0; i < chunk_records; ++i) {
    chunk[i].record.record_index = first + i;
    // The last new slot links to the old list head, so slots that were already free are not lost.
    chunk[i].next_free = (i + 1 < chunk_records) ? first + i + 1 : p.free_head;
  }
  p.free_head = first;
  p.chunks.push_back(std::move(chunk));
  return true;
}

}  // namespace

// Does not return: callers go on as if the memory had been obtained, so the process is aborted
// should raise_error come back.
void out_of_string_memory(std::int32_t error) {
  raise_error(error);
  check(false, "a critical error came back from raise_error");
  std::abort();
}

// Gives an empty descriptor that knows its index. Running out is reported before the free list or
// the count changes.
string_descriptor* take_string_record(std::int32_t error) {
  string_pool& p = pool();
  if ((p.faults & string_fault_records) != 0) out_of_string_memory(error);
  if (p.free_head == no_record && !grow_pool()) out_of_string_memory(error);
  const std::uint32_t index = p.free_head;
  record_slot& slot = p.chunks[index / chunk_records][index % chunk_records];
  p.free_head = slot.next_free;
  slot.next_free = no_record;
  slot.live = true;
  slot.record = string_descriptor{};
  slot.record.record_index = index;
  ++p.live_count;
  return &slot.record;
}

// Takes the record off the temporary list, frees its bytes, then puts the slot at the head of the
// free list, so the record released last is handed out next.
void release_string_record(string_descriptor* record) {
  string_pool& p = pool();
  record_slot* slot = slot_of(record);
  check(slot->live, "string record released twice");
  if (is_temporary(*record)) {
    const std::uint32_t place = record->temporary_position;
    check(place < p.temporaries.size() && p.temporaries[place] == record,
          "temporary string not in its place of the list");
    // The place is emptied, not removed: the later temporaries keep the positions stored in their
    // records.
    p.temporaries[place] = nullptr;
  }
  if (owns_bytes(*record)) free_string_bytes(record->text);
  const std::uint32_t index = record->record_index;
  // Wiped only after the bytes are freed, as this clears the text pointer; the index must survive
  // for the next use of the slot.
  slot->record = string_descriptor{};
  slot->record.record_index = index;
  slot->live = false;
  slot->next_free = p.free_head;
  p.free_head = index;
  --p.live_count;
}

// First half of adding a temporary: all that can fail happens here, and register_temporary_string
// then only fills the place. The list is not shortened when the top falls, so old places are used
// again.
void reserve_temporary_place() {
  string_pool& p = pool();
  if (temporary_string_top < p.temporaries.size()) return;
  // A top equal to no_record would wrap to 0 when the next string is registered.
  if ((p.faults & string_fault_temporaries) != 0 || temporary_string_top == no_record) {
    out_of_string_memory(string_error_temporaries);
  }
  try {
    p.temporaries.resize(std::size_t{temporary_string_top} + 1, nullptr);
  } catch (const std::bad_alloc&) {
    out_of_string_memory(string_error_temporaries);
  }
}

// Must follow reserve_temporary_place with the top unchanged in between. The stored position lets
// a release find the place directly.
void register_temporary_string(string_descriptor* record) {
  string_pool& p = pool();
  check(temporary_string_top < p.temporaries.size(), "temporary place not reserved");
  record->flags |= string_flag_temporary;
  record->temporary_position = temporary_string_top;
  p.temporaries[temporary_string_top] = record;
  ++temporary_string_top;
}

// Not limited by temporary_string_top, because free_temporary_strings lowers the top before it
// asks for the string there.
string_descriptor* registered_temporary(std::uint32_t position) {
  const string_pool& p = pool();
  return position < p.temporaries.size() ? p.temporaries[position] : nullptr;
}

// Success is told by the result, not by the pointer: size 0 succeeds with null, even while byte
// allocation is set to fail.
bool allocate_string_bytes(std::int32_t size, char** bytes) {
  check(size >= 0, "negative string size");
  *bytes = nullptr;
  if (size == 0) return true;
  if ((pool().faults & string_fault_bytes) != 0) return false;
  *bytes = static_cast<char*>(std::malloc(static_cast<std::size_t>(size)));
  return *bytes != nullptr;
}

void free_string_bytes(char* bytes) { std::free(bytes); }

std::uint32_t live_string_records() { return pool().live_count; }

string_descriptor* temporary_string_at(std::uint32_t position) {
  return position < temporary_string_top ? registered_temporary(position) : nullptr;
}

void reset_strings_for_tests() {
  string_pool& p = pool();
  for (auto& chunk : p.chunks) {
    // Clearing the chunks destroys the records but not the text they own, so that is freed first.
    for (std::uint32_t i = 0; i < chunk_records; ++i) {
      if (chunk[i].live && owns_bytes(chunk[i].record)) free_string_bytes(chunk[i].record.text);
    }
  }
  p.chunks.clear();
  p.free_head = no_record;
  p.live_count = 0;
  p.temporaries.clear();
  p.faults = 0;
  temporary_string_top = 0;
  if (owns_bytes(permanent_empty)) free_string_bytes(permanent_empty.text);
  permanent_empty = string_descriptor{nullptr, 0, 0, 0, no_record, 0};
  empty_string = &permanent_empty;
}

void fail_string_memory_for_tests(unsigned faults) { pool().faults = faults; }

}  // namespace core

// The place the next temporary gets. A value noted earlier and given to free_temporary_strings
// releases what was registered since.
std::uint32_t temporary_string_top = 0;
string_descriptor* empty_string = &core::permanent_empty;
