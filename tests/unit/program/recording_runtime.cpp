/*
 * Defines the runtime's global variables and functions so that the program under test runs without
 * a screen and leaves a text log. A test calls reset, changes settings if it needs a failure or
 * steady events, runs the program until an exception ends it, and then reads calls. Strings, locks
 * and static storage come from small pools here, and the string descriptors stay readable until
 * the next reset. The log, the settings and the pools are shared without any locking, so one
 * thread at a time may use them.
 */
#include "recording_runtime.h"

#include <deque>
#include <string>

#include "platform/runtime.h"

std::atomic<std::int32_t> event_pending{0};
std::atomic<std::int32_t> pending_error{0};
double last_line_number = 0.0;
std::uint32_t temporary_string_top = 0;
unsigned char* static_storage_position = nullptr;
std::uint32_t conventional_stack_position = 65536;
memory_lock* current_memory_lock = nullptr;

namespace {
string_descriptor empty_record;
// A deque, because push_back leaves existing elements where they are. The program keeps pointers
// to these records, and a vector would move them as it grew. The locks are held in a deque for the
// same reason.
std::deque<string_descriptor> records;
std::deque<memory_lock> locks;
alignas(8) unsigned char pool[64];

void log(std::string entry) { recording::calls().push_back(std::move(entry)); }

// The record points at the caller's bytes and copies nothing, so those bytes must outlive it. The
// length alone marks the end, which lets left_substring share the text of its source.
string_descriptor* make(const char* bytes, std::int32_t length) {
  records.push_back({});
  auto& r = records.back();
  r.text = const_cast<char*>(bytes);
  r.length = length;
  return &r;
}

std::string text_of(const string_descriptor* s) { return std::string(s->text, s->length); }
}  // namespace

// print_string recognises this string by its address, not by its length. Another string of length
// zero is logged as empty text, as in "print_string(,0)".
string_descriptor* empty_string = &empty_record;

namespace recording {
std::vector<std::string>& calls() {
  // Built on first use, so it is ready even for a call made during another file's static
  // initialisation.
  static std::vector<std::string> v;
  return v;
}
script& settings() {
  static script s;
  return s;
}
// Leaves the locks and current_memory_lock alone: the program takes its lock on the first entry
// only, so a later run in the same process still relies on it. Every string handed out earlier
// becomes invalid here.
void reset() {
  calls().clear();
  settings() = script{};
  records.clear();
  event_pending = 0;
  pending_error = 0;
  last_line_number = 0;
  temporary_string_top = 0;
  // Must run before the first allocation, as the position is null until then.
  static_storage_position = pool;
}
}  // namespace recording

void clear_screen(std::int32_t m, std::uint32_t c, std::uint32_t p) {
  log("clear_screen(" + std::to_string(m) + "," + std::to_string(c) + "," + std::to_string(p) + ")");
}
void set_window_icon(image_handle a, image_handle b, std::uint32_t p) {
  log("set_window_icon(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(p) + ")");
}
void set_window_caption(string_descriptor* c) { log("set_window_caption(" + text_of(c) + ")"); }
void set_colors(std::uint32_t f, std::uint32_t b, std::int32_t br, std::uint32_t p) {
  log("set_colors(" + std::to_string(f) + "," + std::to_string(b) + "," + std::to_string(br) + "," +
      std::to_string(p) + ")");
}
void locate_cursor(std::int32_t r, std::int32_t c, std::int32_t v, std::int32_t a, std::int32_t b,
                   std::uint32_t p) {
  log("locate_cursor(" + std::to_string(r) + "," + std::to_string(c) + "," + std::to_string(v) + "," +
      std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(p) + ")");
}
void wrap_if_not_fitting(string_descriptor* t) { log("wrap_if_not_fitting(" + text_of(t) + ")"); }
void print_string(string_descriptor* t, std::int32_t nl) {
  log(t == empty_string ? "print_string(empty," + std::to_string(nl) + ")"
                        : "print_string(" + text_of(t) + "," + std::to_string(nl) + ")");
}
void sleep_seconds(std::int32_t s, std::uint32_t p) {
  log("sleep_seconds(" + std::to_string(s) + "," + std::to_string(p) + ")");
}
image_handle load_image_file(string_descriptor* n, std::int32_t m, std::uint32_t p) {
  log("load_image_file(" + text_of(n) + "," + std::to_string(m) + "," + std::to_string(p) + ")");
  return recording::settings().load_result;
}
void set_screen(std::int32_t m, std::int32_t c, std::int32_t a, std::int32_t v, std::int32_t r,
                std::uint32_t p) {
  log("set_screen(" + std::to_string(m) + "," + std::to_string(c) + "," + std::to_string(a) + "," +
      std::to_string(v) + "," + std::to_string(r) + "," + std::to_string(p) + ")");
  // Setting event_pending as well makes the program's next event check run in a run that is
  // otherwise quiet, so exactly that check appears in the log.
  if (recording::settings().set_screen_raises) {
    pending_error = 258;
    event_pending = 1;
  }
}
void end_program() {
  log("end_program()");
  // The program expects no return from here. The exception unwinds it back to the test, after the
  // call has been logged.
  throw recording::end_of_program{};
}

string_descriptor* new_string(std::uint32_t length, std::uint8_t temporary) {
  log("new_string(" + std::to_string(length) + "," + std::to_string(temporary) + ")");
  // All strings from new_string share this one byte, so their text pointer is never null.
  static char none = 0;
  return make(&none, 0);
}
string_descriptor* new_string_from_literal(const char* bytes, std::int32_t length) {
  log("new_string_from_literal(" + std::string(bytes, length) + "," + std::to_string(length) + ")");
  // Only literals are counted as temporaries here; new_string and left_substring leave the counter
  // as it is.
  ++temporary_string_top;
  return make(bytes, length);
}
string_descriptor* assign_string(string_descriptor* d, string_descriptor* s) {
  log("assign_string(" + text_of(s) + ")");
  // Shares the source's bytes instead of copying them. The target stays valid after the
  // temporaries are freed because freeing does not touch the text.
  d->text = s->text;
  d->length = s->length;
  return d;
}
string_descriptor* left_substring(string_descriptor* s, std::int32_t n) {
  log("left_substring(" + text_of(s) + "," + std::to_string(n) + ")");
  return make(s->text, n);
}
void free_string(string_descriptor* s) { log("free_string(" + text_of(s) + ")"); }
std::int32_t free_temporary_strings(std::uint32_t pos, std::int32_t pass) {
  log("free_temporary_strings(" + std::to_string(pos) + "," + std::to_string(pass) + ")");
  // The counter only goes down: with 3 temporaries, position 0 sets it to 0, while position 5
  // leaves 3. The second argument is handed back unchanged.
  if (pos < temporary_string_top) temporary_string_top = pos;
  return pass;
}

std::int64_t round_to_integer(long double v) {
  log("round_to_integer(" + std::to_string(static_cast<double>(v)) + ")");
  return static_cast<std::int64_t>(v);
}
void reset_fpu_control_word() { log("reset_fpu_control_word()"); }
void on_division_fault(int) {}
void new_memory_lock() {
  log("new_memory_lock()");
  locks.push_back({});
  // Taken after the push, so the first lock gets 1 and no new lock gets 0, the value
  // free_memory_lock writes.
  locks.back().id = locks.size();
  current_memory_lock = &locks.back();
}
void free_memory_lock(memory_lock* l) {
  log("free_memory_lock(" + std::to_string(l->type) + ")");
  l->id = 0;
}
void* allocate_static_storage(std::uint32_t size) {
  log("allocate_static_storage(" + std::to_string(size) + ")");
  void* p = static_storage_position;
  // Each request takes 8 bytes whatever its size, which keeps the results aligned. Two requests of
  // 4 get offsets 0 and 8, and the pool has room for eight requests.
  static_storage_position += 8;
  return p;
}
unsigned char* static_pool_block_start() { return pool; }
unsigned char* static_pool_block_end() { return pool + sizeof pool; }
void restore_chained_state() {
  log("restore_chained_state()");
  ++temporary_string_top;  // the argument text's temporary copy
}
void check_events(std::uint32_t line, std::uint32_t include_line, const char* file) {
  log("check_events(" + std::to_string(line) + "," + std::to_string(include_line) + "," +
      (file ? file : "none") + ") at " + std::to_string(static_cast<int>(last_line_number)));
  // The check counts as having dealt with the error, so it is cleared. The event flag is set again
  // only when the script asks for it, which makes the next check run too.
  event_pending = recording::settings().events_always_pending ? 1 : 0;
  pending_error = 0;
}
void handle_pending_error() {}
void raise_error(std::int32_t) {}
void stop_program_thread() { throw recording::end_of_program{}; }
