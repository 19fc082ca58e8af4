// The display thread's frame step: when the screen changed, builds a frame of it, publishes it
// and tells the window backend. Needs screen (take_display_source), window (backend), frames.
// Display thread only: one frame_builder per display thread.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "runtime/display/frames.h"
#include "runtime/screen/display_source.h"

namespace display {

class frame_builder {
 public:
  // The source for a change counter last seen; nothing when the screen has not changed.
  using source_reader = std::function<std::optional<screen::display_source>(std::uint64_t seen)>;

  // Reads screen::take_display_source and publishes into display::frames().
  frame_builder();
  frame_builder(source_reader read, frame_exchange& out);

  // Called on every second wake (~32 ms). True when a frame was published.
  bool tick();

  // The change counter of the last source taken.
  std::uint64_t seen() const { return seen_; }

 private:
  // No counter has been seen yet, whatever value the screen starts from.
  static constexpr std::uint64_t nothing_seen = std::numeric_limits<std::uint64_t>::max();

  source_reader read_;
  frame_exchange& out_;
  std::uint64_t seen_ = nothing_seen;
};

}  // namespace display
