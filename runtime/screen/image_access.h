// Reading an image of the image table by its handle (for window icons made from images).
// Needs screen state. Program thread. The buffer returned is shared, so later writes to the
// image copy it first and the caller's view never changes under it.
#pragma once

#include <memory>

#include "platform/runtime.h"
#include "runtime/screen/pixel_buffer.h"

namespace screen {

// The pixels of the 32-bit or hardware image that `handle` names; nullptr when it names no
// image in use.
std::shared_ptr<const pixel_buffer> image_pixels(image_handle handle);

}  // namespace screen
