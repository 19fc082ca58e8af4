// A stand-in for the screen runtime that records every call the program makes, as text.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace recording {

struct end_of_program {};

struct script {
  bool events_always_pending = false;       // every event check finds event_pending set
  int load_result = -2;                     // what load_image_file returns
  bool set_screen_raises = false;           // set_screen records error 258
};

std::vector<std::string>& calls();
script& settings();
void reset();

}  // namespace recording
