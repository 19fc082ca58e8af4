// The boundary between the program and its screen runtime: every operation, type and flag
// that program/ may use. The runtime (runtime/) implements these; nothing here has a body.
// Thread rule: the operations are called on the program thread only, unless a line says otherwise.
#pragma once

#include <atomic>
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Types

using image_handle = std::int32_t;  // negative: slot -value of the image table; -1 = failure

enum string_flag : std::uint8_t {
  string_flag_temporary = 1,     // released by the operation that consumes it, or after the statement
  string_flag_fixed_length = 2,  // keeps its length on assignment (cut or padded with spaces)
  string_flag_read_only = 4,     // text lives elsewhere (a literal); never freed or moved
};

// A runtime string value, always passed by reference. A string that is neither read-only nor
// fixed-length owns its bytes, which the runtime may move: hold the reference, never `text`.
struct string_descriptor {
  char* text = nullptr;                  // the bytes, not terminated
  std::int32_t length = 0;
  std::uint8_t flags = 0;                // string_flag bits
  std::uint32_t temporary_position = 0;  // its place in the temporary-string list (temporaries only)
  std::uint32_t record_index = 0;        // its place in the runtime's record list
  std::int32_t capacity = 0;             // bytes owned at `text` (owning strings only)
};

// A memory lock record of the runtime.
struct memory_lock {
  std::uint64_t id = 0;           // non-zero while handed out; 0 once released
  std::int32_t type = 0;          // 0 view, 1 owned block, 2 image memory, 3 scope lock
  void* owned_block = nullptr;    // meaningful for type 1 only
};

enum memory_lock_type : std::int32_t {
  memory_lock_view = 0,
  memory_lock_owned_block = 1,
  memory_lock_image = 2,
  memory_lock_scope = 3,
};

// ---------------------------------------------------------------------------------------------
// Flags and positions shared with the runtime

// Set to 1 by any thread when an error is recorded, the program is suspended, an exit is
// acknowledged or a handler event is queued; only check_events clears it.
extern std::atomic<std::int32_t> event_pending;
// The recorded, not yet handled error number; 0 = none.
extern std::atomic<std::int32_t> pending_error;
// The label of the labelled line entered last (program thread only).
extern double last_line_number;

extern std::uint32_t temporary_string_top;          // next free place in the temporary-string list
extern unsigned char* static_storage_position;      // next free byte of the static pool's block
extern std::uint32_t conventional_stack_position;   // 65,536 at start, counts down
extern memory_lock* current_memory_lock;            // the record new_memory_lock handed out last

// The permanent empty string, made before the program thread starts; never released.
extern string_descriptor* empty_string;

// ---------------------------------------------------------------------------------------------
// Screen, window and time

void clear_screen(std::int32_t method, std::uint32_t fill_colour, std::uint32_t passed);
void set_window_icon(image_handle big_icon, image_handle small_icon, std::uint32_t passed);
void set_window_caption(string_descriptor* caption);
void set_colors(std::uint32_t foreground, std::uint32_t background, std::int32_t border,
                std::uint32_t passed);
void locate_cursor(std::int32_t row, std::int32_t column, std::int32_t visible,
                   std::int32_t first_scan_line, std::int32_t last_scan_line, std::uint32_t passed);
void wrap_if_not_fitting(string_descriptor* text);
void print_string(string_descriptor* text, std::int32_t new_line);
void sleep_seconds(std::int32_t seconds, std::uint32_t passed);
image_handle load_image_file(string_descriptor* file_name, std::int32_t mode, std::uint32_t passed);
void set_screen(std::int32_t mode, std::int32_t colour_switch, std::int32_t active_page,
                std::int32_t visual_page, std::int32_t refresh, std::uint32_t passed);
[[noreturn]] void end_program();

// ---------------------------------------------------------------------------------------------
// Strings

string_descriptor* new_string(std::uint32_t length, std::uint8_t temporary);
string_descriptor* new_string_from_literal(const char* bytes, std::int32_t length);
string_descriptor* assign_string(string_descriptor* destination, string_descriptor* source);
string_descriptor* left_substring(string_descriptor* source, std::int32_t count);
void free_string(string_descriptor* text);
std::int32_t free_temporary_strings(std::uint32_t position, std::int32_t passthrough);

// ---------------------------------------------------------------------------------------------
// Numbers, memory and the frame of a routine

std::int64_t round_to_integer(long double value);
void reset_fpu_control_word();
void on_division_fault(int signal_number);
void new_memory_lock();
void free_memory_lock(memory_lock* lock);
void* allocate_static_storage(std::uint32_t size);
// The static pool's current block, from its first byte to just past its last (procedure frames
// compare a saved static_storage_position against it on return).
unsigned char* static_pool_block_start();
unsigned char* static_pool_block_end();
void restore_chained_state();

// ---------------------------------------------------------------------------------------------
// Events and errors

void check_events(std::uint32_t source_line, std::uint32_t include_line, const char* include_file);
void handle_pending_error();
void raise_error(std::int32_t error_number);  // any thread
[[noreturn]] void stop_program_thread();

// ---------------------------------------------------------------------------------------------
// The program's own routines, which the runtime starts

void main_routine(void* unused);
void empty_procedure();
