// The image table: adding images and hardware images, and asking about the write page.
#include "runtime/screen/images.h"

#include <limits>
#include <mutex>
#include <utility>

#include "runtime/screen/image_access.h"
#include "runtime/screen/screen_state.h"

namespace screen {
namespace {

// Builds the page before taking the lock, which is then held only while the page is put into a
// slot.
image_handle add_image(std::shared_ptr<pixel_buffer> pixels, bool hardware) {
  if (!pixels || !pixels->data || pixels->width <= 0 || pixels->height <= 0) return -1;
  auto image = make_image_page(std::move(pixels), hardware);
  auto& s = current();
  std::lock_guard lock(s.mutex);
  return add_image_page(s, std::move(image));
}

}  // namespace

// The caller must hold the screen lock, as add_image does. The slot freed last is reused first;
// the table grows only when none is free.
image_handle add_image_page(state& s, std::unique_ptr<page> image) {
  std::int32_t slot = 0;
  if (!s.free_slots.empty()) {
    slot = s.free_slots.back();
    s.free_slots.pop_back();
  } else {
    constexpr auto slot_limit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    // Keeps every slot number within int32, so the cast and the negation below cannot overflow.
    if (s.image_slots.size() >= slot_limit) return -1;
    slot = static_cast<std::int32_t>(s.image_slots.size());
    s.image_slots.emplace_back();
  }
  s.image_slots[static_cast<std::size_t>(slot)] = std::move(image);
  // Slot 2 becomes handle -2. Slot 1 would give -1, the failure value, so new images rely on the
  // lowest slots being taken already.
  return -slot;
}

image_handle add_image_32(std::shared_ptr<pixel_buffer> pixels) {
  return add_image(std::move(pixels), false);
}

image_handle add_hardware_image(std::shared_ptr<pixel_buffer> pixels) {
  return add_image(std::move(pixels), true);
}

page_kind write_page_kind() {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  return s.write->kind;
}

// The result shares ownership, so the pixels stay alive after the lock is released.
std::shared_ptr<const pixel_buffer> image_pixels(image_handle handle) {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  const page* image = image_named(s, handle);
  if (!image) return nullptr;
  return image->pixels;
}

}  // namespace screen
