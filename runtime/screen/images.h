// The image table as other modules use it: adding decoded pictures, asking what the write page is.
// Needs screen state. Program thread.
#pragma once

#include <memory>

#include "platform/runtime.h"
#include "runtime/screen/pixel_buffer.h"

namespace screen {

// A new 32-bit image holding `pixels` (its own colours: foreground 0xFFFFFFFF on 0xFF000000,
// the 8×16 font, text cursor at row 1, column 1), not shown. Its handle, -2 or below; -1 when
// no slot can be had.
image_handle add_image_32(std::shared_ptr<pixel_buffer> pixels);
// The same as a hardware image: kept for presentation only.
image_handle add_hardware_image(std::shared_ptr<pixel_buffer> pixels);

enum class page_kind { text, indexed, rgba32 };
page_kind write_page_kind();

}  // namespace screen
