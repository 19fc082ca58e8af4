// The program: a loading screen whose word "Chargement" turns bright red one letter per second,
// then the picture image.jpg as the screen, and the closing prompt.
//
// Source lines, their labels and their steps:
//   line  label  statement                                   boundary passes  temporaries
//    1     -     clear the screen                            1                kept
//    2     -     the window's icon                           2                kept
//    3     10    the window's caption                        3                released
//    4     20    clear the screen                            4                kept
//    5     30    foreground colour 4                         5                kept
//    6     40    cursor to row 3, column 3                   6                kept
//    7     50    print "Chargement ..." and end the line     7                released
//    8     60    foreground colour 12; head of the loop      8 (head check 8) kept
//    9     70    wait one second                             9                kept
//   10     80    cursor to row 3, column 3                   10               kept
//   11     90    print the first letters of "Chargement..."  11               released
//   12     100   end of the loop                             no boundary      -
//   13     -     load image.jpg into loaded_image_handle     13               released
//   14     -     make the picture the screen                 14               kept
//   15     105   no statement                                no boundary      -
//   16     120   foreground colour 7; the end statement      16 (after colour) kept
#include <csignal>
#include <cstdint>

#include "platform/runtime.h"
#include "program/statement_frame.h"

namespace {

using program::line_number_step;
using program::statement_boundary;
using program::temporaries;

// The caption's first words are fixed; the rest is ours.
constexpr char caption_literal[] = "chargement image - ecran de chargement";
constexpr char first_message[] = "Chargement ...";
constexpr char letters_message[] = "Chargement...";
constexpr char picture_file[] = "image.jpg";
static_assert(sizeof(caption_literal) - 1 == 38);
static_assert(sizeof(first_message) - 1 == 14);
static_assert(sizeof(letters_message) - 1 == 13);
static_assert(sizeof(picture_file) - 1 == 9);

// Slots of static storage duration for the routine's scope lock and its two variables.
memory_lock* scope_lock_slot = nullptr;
float* progress_counter_slot = nullptr;
image_handle* loaded_image_handle_slot = nullptr;

// A print statement: a work string of our own, filled with the text that `make_text` builds,
// printed unless an error is pending, and released by us whether or not it was printed.
template <typename MakeText>
void print_statement(MakeText make_text, bool end_line) {
  string_descriptor* work = new_string(0, 0);
  assign_string(work, make_text());
  if (pending_error.load(std::memory_order_relaxed) == 0) {
    wrap_if_not_fitting(work);
    print_string(work, 0);
    if (end_line) print_string(empty_string, 1);
  }
  free_string(work);
}

void set_up(std::uint32_t& saved_temporary_position) {
  reset_fpu_control_word();
  std::signal(SIGFPE, on_division_fault);
  saved_temporary_position = temporary_string_top;
  if (scope_lock_slot == nullptr) {
    new_memory_lock();
    scope_lock_slot = current_memory_lock;
    scope_lock_slot->type = memory_lock_scope;
  }
  if (progress_counter_slot == nullptr) {
    progress_counter_slot = static_cast<float*>(allocate_static_storage(4));
    *progress_counter_slot = 0.0f;
  }
  if (loaded_image_handle_slot == nullptr) {
    loaded_image_handle_slot = static_cast<image_handle*>(allocate_static_storage(4));
    *loaded_image_handle_slot = 0;
  }
  restore_chained_state();
}

}  // namespace

void main_routine(void* /*unused*/) {
  std::uint32_t saved = 0;
  set_up(saved);
  float& progress_counter = *progress_counter_slot;
  image_handle& loaded_image_handle = *loaded_image_handle_slot;

  clear_screen(0, 0, 0);  // line 1
  statement_boundary(1, temporaries::kept, saved);

  set_window_icon(0, 0, 0);  // line 2
  statement_boundary(2, temporaries::kept, saved);

  line_number_step(10, 3);
  set_window_caption(new_string_from_literal(caption_literal, 38));
  statement_boundary(3, temporaries::released, saved);

  line_number_step(20, 4);
  clear_screen(0, 0, 0);
  statement_boundary(4, temporaries::kept, saved);

  line_number_step(30, 5);
  set_colors(4, 0, 0, 1);
  statement_boundary(5, temporaries::kept, saved);

  line_number_step(40, 6);
  locate_cursor(3, 3, 0, 0, 0, 3);
  statement_boundary(6, temporaries::kept, saved);

  line_number_step(50, 7);
  print_statement([] { return new_string_from_literal(first_message, 14); }, true);
  statement_boundary(7, temporaries::released, saved);

  line_number_step(60, 8);
  set_colors(12, 0, 0, 1);
  statement_boundary(8, temporaries::kept, saved);

  // The counting loop: a 64-bit loop value tested against the limit, the counter a 32-bit float.
  double loop_value = 1.0;
  const double limit = 10.0;
  const double step = 1.0;
  const bool counts_down = step < 0.0;
  for (;;) {
    progress_counter = static_cast<float>(loop_value);
    if (counts_down ? loop_value < limit : loop_value > limit) break;
    if (event_pending.load(std::memory_order_relaxed) != 0) check_events(8, 0, nullptr);

    line_number_step(70, 9);
    sleep_seconds(1, 1);
    statement_boundary(9, temporaries::kept, saved);

    line_number_step(80, 10);
    locate_cursor(3, 3, 0, 0, 0, 3);
    statement_boundary(10, temporaries::kept, saved);

    line_number_step(90, 11);
    print_statement(
        [&] {
          const auto letter_count = static_cast<std::int32_t>(
              round_to_integer(static_cast<long double>(progress_counter)));
          return left_substring(new_string_from_literal(letters_message, 13), letter_count);
        },
        false);
    statement_boundary(11, temporaries::released, saved);

    line_number_step(100, 12);
    loop_value = step + static_cast<double>(progress_counter);
  }

  loaded_image_handle =  // line 13
      load_image_file(new_string_from_literal(picture_file, 9), 32, 1);
  statement_boundary(13, temporaries::released, saved);

  set_screen(loaded_image_handle, 0, 0, 0, 0, 1);  // line 14
  statement_boundary(14, temporaries::kept, saved);

  line_number_step(105, 15);

  line_number_step(120, 16);
  set_colors(7, 0, 0, 1);
  statement_boundary(16, temporaries::kept, saved);
  end_program();
}
