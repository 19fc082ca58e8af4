// The builder as the display thread uses it: wired to the screen and the process's exchange.
// Kept apart so that a builder fed by a test links without the screen's state.
#include "runtime/display/frame_builder.h"

namespace display {

frame_builder::frame_builder() : frame_builder(&screen::take_display_source, frames()) {}

}  // namespace display
