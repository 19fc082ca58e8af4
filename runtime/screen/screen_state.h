// The screen module's one state: the image table, the pages that make up the screen, the write
// page, the page shown and the change counter, all under one screen lock. Needs page.h.
// Program thread changes it holding `mutex`; the display thread holds `mutex` only to copy.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/runtime.h"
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
  std::int32_t mode = 0;

  // Moves with every change that the page shown makes visible; starts above 0 so that the
  // first look of the display finds something.
  std::uint64_t change_counter = 1;

  // Passes of the end statement's key wait so far (read without the lock).
  std::atomic<std::uint64_t> closing_wait_passes{0};
};

// The state that initialise() made (reset_for_tests() makes it anew).
state& current();

// With the lock held: what a change to `p` means for the display.
inline void mark_changed(state& s, const page& p) {
  if (&p == s.shown) ++s.change_counter;
}

// With the lock held: the image in use that `handle` names, or nullptr.
page* image_named(state& s, image_handle handle);

// With the lock held: frees every page of the screen except the image in `keep_slot` (0 keeps
// none), leaving the screen without pages.
void free_screen_pages(state& s, std::int32_t keep_slot);

// With the lock held: the 80×25 text screen of mode 0, anew, as the screen.
void start_text_screen(state& s);

}  // namespace screen
