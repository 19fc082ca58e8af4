/*
 * Owns the single screen state and swaps the set of pages that make up the screen. A screen
 * consists either of pages owned through mode_pages or of an image owned by its table slot; pages,
 * write and shown merely point at them. Every swap therefore goes through free_screen_pages, which
 * clears those pointers together with their owners, and then sets them again before the lock is
 * released.
 */
#include "runtime/screen/screen_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "runtime/screen/lifecycle.h"

namespace screen {
namespace {

constexpr std::int32_t reserved_slots = 2;

std::unique_ptr<state> instance;

std::unique_ptr<state> fresh_state() {
  auto s = std::make_unique<state>();
  s->image_slots.resize(reserved_slots);
  const screen_mode& text_mode = *find_mode(0);
  if (!start_mode_screen(*s, text_mode, default_text_geometry(text_mode))) {
    std::fputs("screen: no memory for the start-up screen\n", stderr);
    std::abort();
  }
  return s;
}

// One blank page of the mode, or nullptr when memory cannot be had.
std::unique_ptr<page> mode_page(const screen_mode& mode, const text_geometry& grid) {
  if (mode.kind == page_kind::text) {
    return make_text_page(grid.columns, grid.rows, grid.font_height);
  }
  auto indices = allocate_indices(mode.width, mode.height);
  if (!indices) return nullptr;
  std::fill_n(indices->data.get(), indices->pixel_count(), std::uint8_t{0});
  return make_indexed_page(std::move(indices), mode.colour_bits, palette_of(mode),
                           grid.font_height, false);
}

}  // namespace

void initialise() {
  if (!instance) instance = fresh_state();
}

// Destroys the old state, so a reference from an earlier current() must not be used afterwards.
void reset_for_tests() { instance = fresh_state(); }

state& current() {
  if (!instance) {
    std::fputs("screen: used before screen::initialise()\n", stderr);
    std::abort();
  }
  return *instance;
}

page* image_named(state& s, image_handle handle) {
  if (handle >= 0) return nullptr;
  // Widened before negating, because the lowest 32-bit handle has no positive 32-bit counterpart.
  // Handle -2 gives slot 2, the lowest that can hold an image; an emptied slot yields nullptr as
  // well.
  const std::int64_t slot = -static_cast<std::int64_t>(handle);
  if (slot < reserved_slots || slot >= static_cast<std::int64_t>(s.image_slots.size())) {
    return nullptr;
  }
  return s.image_slots[static_cast<std::size_t>(slot)].get();
}

void free_screen_pages(state& s, std::int32_t keep_slot) {
  for (std::int32_t slot : s.screen_image_slots) {
    // A keep_slot of 0 matches nothing in the list, since slot 0 never holds an image.
    if (slot == keep_slot) continue;
    s.image_slots[static_cast<std::size_t>(slot)].reset();
    s.free_slots.push_back(slot);
  }
  s.screen_image_slots.clear();
  s.mode_pages.clear();
  s.pages.clear();
  s.write = nullptr;
  s.shown = nullptr;
}

bool start_mode_screen(state& s, const screen_mode& mode, const text_geometry& grid) {
  std::vector<std::unique_ptr<page>> pages;
  // All new pages are made before the old ones go, so a failure part way leaves the screen
  // untouched. Memory must hold both sets for that moment.
  for (std::int32_t i = 0; i < mode.pages; ++i) {
    pages.push_back(mode_page(mode, grid));
    if (!pages.back()) return false;
  }
  free_screen_pages(s, 0);
  s.mode_pages = std::move(pages);
  for (auto& p : s.mode_pages) s.pages.push_back(p.get());
  s.write = s.shown = s.pages.front();
  s.mode = mode.number;
  ++s.change_counter;
  return true;
}

void show_image_page(state& s, std::int32_t slot) {
  // The image may already be part of the screen: it must survive the freeing.
  free_screen_pages(s, slot);
  page* image = s.image_slots[static_cast<std::size_t>(slot)].get();
  // Listed again because the freeing emptied the list; without this the next change of screen
  // would not release the image.
  s.screen_image_slots.push_back(slot);
  s.pages.push_back(image);
  s.write = s.shown = image;
  s.mode = image_screen;
  // A new frame even when its pixels equal the last one's: the window may have to change size.
  ++s.change_counter;
}

}  // namespace screen
