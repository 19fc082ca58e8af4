// The frame exchange between the display thread and the presenter: one slot for the newest
// finished frame, handed over once. Needs frames.h. publish and take_if_new may run at once
// on different threads; neither ever waits for the other longer than a slot swap.
#pragma once

#include <mutex>
#include <optional>

#include "runtime/display/frames.h"

namespace display {

class frame_slots final : public frame_exchange {
 public:
  // Stamps the frame with the next serial and makes it the newest; a newest frame that was
  // never taken is dropped.
  void publish(frame f) override;
  std::optional<frame> take_if_new() override;

  // Serial of the last published frame (0 before the first).
  std::uint64_t last_serial() const;

 private:
  mutable std::mutex mutex_;
  std::optional<frame> newest_;
  std::uint64_t serial_ = 0;
};

}  // namespace display
