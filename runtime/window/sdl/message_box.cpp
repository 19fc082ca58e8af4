#include "runtime/window/sdl/message_box.h"

#include <SDL_messagebox.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <mutex>
#include <optional>

#include "runtime/window/sdl/box_placement.h"
#include "runtime/window/sdl/text_encoding.h"

namespace window::sdl {
namespace {

constexpr int yes_id = 1;
constexpr int no_id = 0;
constexpr int ok_id = 2;

pid_t box_parent = 0;

// SDL shows its box in a child process; without this a box outlives a killed program.
// (The death signal follows the thread that forked, the program thread, which lives as long as
// the process.)
void end_with_parent() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != box_parent) _exit(0);  // the parent was gone before the line above
}

void tie_box_processes_to_this_one() {
  static std::once_flag once;
  std::call_once(once, [] {
    box_parent = getpid();
    pthread_atfork(nullptr, nullptr, end_with_parent);
  });
}

}  // namespace

box_answer read_box_result(box_buttons buttons, int result, int button_id) {
  if (result != 0) return box_answer::not_shown;
  if (buttons == box_buttons::ok) return box_answer::ok;
  if (button_id == yes_id) return box_answer::yes;
  return box_answer::no;
}

box_answer show_message_box(SDL_Window* owner, unsigned long owner_xwindow, box_buttons buttons,
                            const std::string& caption, const std::string& text) {
  const std::string title = box_text_to_utf8(caption);
  const std::string message = box_text_to_utf8(text);

  const SDL_MessageBoxButtonData yes_no[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, yes_id, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, no_id, "No"},
  };
  const SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ok_id,
       "OK"},
  };
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.window = owner;
  data.title = title.c_str();
  data.message = message.c_str();
  if (buttons == box_buttons::yes_no) {
    data.numbuttons = 2;
    data.buttons = yes_no;
  } else {
    data.numbuttons = 1;
    data.buttons = ok;
  }

  tie_box_processes_to_this_one();
  std::optional<box_placer> placer;
  if (owner != nullptr) placer.emplace(owner_xwindow, title);
  int button_id = -1;
  const int result = SDL_ShowMessageBox(&data, &button_id);
  placer.reset();
  return read_box_result(buttons, result, button_id);
}

}  // namespace window::sdl
