// Asks the display thread for a frame of the screen as it is now, changed or not: the window
// asks when it must draw again but no longer holds the last frame's pixels. Needs core
// (display_wake). request_redraw: any thread. take_redraw_request: the display thread.
#pragma once

namespace display {

// Makes the display thread's next step build and publish a frame, and wakes it.
void request_redraw();

// Whether a redraw was asked for since the last call; clears the request.
bool take_redraw_request();

}  // namespace display
