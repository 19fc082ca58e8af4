#include <gtest/gtest.h>

#include "runtime/window/sdl/box_placement.h"
#include "runtime/window/sdl/message_box.h"

namespace window::sdl {
namespace {

TEST(ReadBoxResult, MapsButtonsAndFailures) {
  struct {
    box_buttons buttons;
    int result;
    int button;
    box_answer answer;
  } cases[] = {
      {box_buttons::yes_no, 0, 1, box_answer::yes},
      {box_buttons::yes_no, 0, 0, box_answer::no},
      {box_buttons::yes_no, 0, -1, box_answer::no},  // closed: as Escape
      {box_buttons::yes_no, -1, -1, box_answer::not_shown},
      {box_buttons::yes_no, -1, 1, box_answer::not_shown},
      {box_buttons::ok, 0, 2, box_answer::ok},
      {box_buttons::ok, 0, -1, box_answer::ok},
      {box_buttons::ok, -1, -1, box_answer::not_shown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_box_result(c.buttons, c.result, c.button), c.answer)
        << c.result << " " << c.button;
  }
}

TEST(CentredBoxPosition, CentresOverTheOwner) {
  int x = 0;
  int y = 0;
  // The box that SDL would have put at 857,715.
  centred_box_position({320, 312, 640, 400}, 205, 127, 1280, 1024, x, y);
  EXPECT_EQ(x, 320 + (640 - 205) / 2);
  EXPECT_EQ(y, 312 + (400 - 127) / 2);
}

TEST(CentredBoxPosition, StaysOnTheScreenWhereItFits) {
  int x = 0;
  int y = 0;
  // An owner far bigger than the screen, from its top-left corner.
  centred_box_position({0, 0, 6000, 4000}, 205, 127, 1280, 1024, x, y);
  EXPECT_EQ(x, 1280 - 205);
  EXPECT_EQ(y, 1024 - 127);
  centred_box_position({-500, -300, 400, 300}, 200, 100, 1280, 1024, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // A box wider than the screen is only centred.
  centred_box_position({0, 0, 100, 100}, 2000, 50, 1280, 1024, x, y);
  EXPECT_EQ(x, (100 - 2000) / 2);
  EXPECT_EQ(y, 25);
}

}  // namespace
}  // namespace window::sdl
