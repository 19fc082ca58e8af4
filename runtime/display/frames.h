// Frames handed from the display thread to the window backend's presenter.
// publish: display thread. take_if_new: the presenting thread. Both may run at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/screen/pixel_buffer.h"

namespace display {

struct frame {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::shared_ptr<const screen::pixel_buffer> pixels;  // BGRA, width×height
  std::uint64_t serial = 0;                            // counts up with every published frame
};

class frame_exchange {
 public:
  virtual ~frame_exchange() = default;
  virtual void publish(frame f) = 0;
  // The newest published frame that has not been taken yet.
  virtual std::optional<frame> take_if_new() = 0;
};

frame_exchange& frames();

}  // namespace display
