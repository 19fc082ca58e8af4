#include "runtime/screen/screen_state.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/screen/lifecycle.h"

namespace screen {
namespace {

constexpr std::int32_t reserved_slots = 2;
constexpr std::int32_t text_columns = 80;
constexpr std::int32_t text_rows = 25;

std::unique_ptr<state> instance;

std::unique_ptr<state> fresh_state() {
  auto s = std::make_unique<state>();
  s->image_slots.resize(reserved_slots);
  start_text_screen(*s);
  return s;
}

}  // namespace

void initialise() {
  if (!instance) instance = fresh_state();
}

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
  const std::int64_t slot = -static_cast<std::int64_t>(handle);
  if (slot < reserved_slots || slot >= static_cast<std::int64_t>(s.image_slots.size())) {
    return nullptr;
  }
  return s.image_slots[static_cast<std::size_t>(slot)].get();
}

void free_screen_pages(state& s, std::int32_t keep_slot) {
  for (std::int32_t slot : s.screen_image_slots) {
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

void start_text_screen(state& s) {
  free_screen_pages(s, 0);
  s.mode_pages.push_back(make_text_page(text_columns, text_rows));
  s.pages.push_back(s.mode_pages.back().get());
  s.write = s.shown = s.pages.front();
  s.mode = 0;
  ++s.change_counter;
}

}  // namespace screen
