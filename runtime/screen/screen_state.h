// The screen module's one state: the image table, the pages that make up the screen, its mode,
// the write page, the page shown and the change counter, all under one screen lock. Needs page.h.
// Program thread changes it holding `mutex`; the display thread holds `mutex` only to copy.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/runtime.h"
#include "runtime/screen/change_count.h"
#include "runtime/screen/modes.h"
#include "runtime/screen/page.h"

namespace screen {

struct state {
  std::mutex mutex;

  // Slot n is named by the handle -n. Slots 0 and 1 are never in use, so -1 names no image.
  std::vector<std::unique_ptr<page>> image_slots;
  std::vector<std::int32_t> free_slots;  // released slots, reused last-freed first

  // The screen: pages owned by its mode, or images from the table, in page-number order.
  std::vector<std::unique_ptr<page>> mode_pages;
  std::vector<std::int32_t> screen_image_slots;
  std::vector<page*> pages;
  page* write = nullptr;
  page* shown = nullptr;
  // The mode whose pages make the screen; image_screen while an image of the table is it.
  std::int32_t mode = 0;

  // Moves with every change that the page shown makes visible; starts above 0 so that the
  // first look of the display finds something.
  change_count change_counter{1};

  // Passes of the end statement's key wait so far (read without the lock).
  std::atomic<std::uint64_t> closing_wait_passes{0};
};

inline constexpr std::int32_t image_screen = -1;

// The state that initialise() made (reset_for_tests() makes it anew).
state& current();

// With the lock held: what a change to `p` means for the display.
inline void mark_changed(state& s, const page& p) {
  if (&p == s.shown) ++s.change_counter;
}

// With the lock held: the image in use that `handle` names, or nullptr.
page* image_named(state& s, image_handle handle);

// With the lock held: `image` put in a free slot of the table. Its handle, or -1 when no slot
// can be had.
image_handle add_image_page(state& s, std::unique_ptr<page> image);

// With the lock held: frees every page of the screen except the image in `keep_slot` (0 keeps
// none), leaving the screen without pages.
void free_screen_pages(state& s, std::int32_t keep_slot);

// With the lock held: the pages of `mode` with text grid `grid`, anew and blank, as the screen,
// page 0 written and shown. False, and the screen as it was, when memory for them cannot be had.
bool start_mode_screen(state& s, const screen_mode& mode, const text_geometry& grid);

// With the lock held: the image in `slot` (in use) becomes the screen's only page, written and
// shown; the pages of the screen before it are freed.
void show_image_page(state& s, std::int32_t slot);

}  // namespace screen
