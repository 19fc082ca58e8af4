/*
 * Replaces a screen page's contents and settings in one step under the screen lock. The page is
 * looked up by number, then the byte count and the settings are checked, and only then are pixels
 * written and settings applied. That order matters, because a refusal after the pixels had gone in
 * would leave the page half loaded. The size query and the load lock separately, so the load
 * compares the size again.
 */
#include "runtime/screen/page_loading.h"

#include <mutex>

#include "runtime/screen/modes.h"
#include "runtime/screen/pixel_writer.h"
#include "runtime/screen/screen_state.h"

namespace screen {
namespace {

constexpr std::int32_t illegal_function_call = 5;
constexpr std::int32_t out_of_memory = 257;

page* page_numbered(state& s, std::int32_t number) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (number < 0 || static_cast<std::size_t>(number) >= s.pages.size()) return nullptr;
  return s.pages[static_cast<std::size_t>(number)];
}

// The pixels go in whole; `raw` holds exactly the page's raw size.
std::int32_t take_pixels(page& p, std::span<const std::uint8_t> raw) {
  switch (p.kind) {
    case page_kind::text:
      for (std::size_t i = 0; i < p.cells.size(); ++i) {
        // Bytes 0x41, 0x07 become the cell 0x0741: the character comes first in the raw data and
        // lies in the low byte.
        p.cells[i] = text_cell(raw[2 * i], raw[2 * i + 1]);
      }
      return 0;
    case page_kind::indexed: {
      // Taken before any write, so a failed allocation leaves the page's old pixels in place.
      index_buffer* indices = writable_indices(p);
      if (!indices) return out_of_memory;
      // With 2 bits of colour the mask is 3, so a raw value of 7 is stored as 3; no stored index
      // can exceed the page's colour count.
      const auto mask = static_cast<std::uint8_t>(colour_count(p.colour_bits) - 1);
      std::uint8_t* out = indices->data.get();
      for (std::size_t i = 0; i < raw.size(); ++i) out[i] = raw[i] & mask;
      return 0;
    }
    case page_kind::rgba32: {
      pixel_buffer* pixels = writable_pixels(p);
      if (!pixels) return out_of_memory;
      std::uint32_t* out = pixels->data.get();
      for (std::size_t i = 0; i < pixels->pixel_count(); ++i) {
        const std::uint8_t* b = raw.data() + 4 * i;  // blue, green, red, alpha
        // Built by shifts, so the result does not depend on the machine's byte order.
        out[i] = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                 std::uint32_t{b[3]} << 24;
      }
      return 0;
    }
  }
  return illegal_function_call;
}

}  // namespace

std::optional<std::size_t> page_raw_bytes(std::int32_t number) {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  const page* p = page_numbered(s, number);
  if (!p) return std::nullopt;
  return raw_pixel_bytes(*p);
}

std::int32_t load_page(std::int32_t number, std::span<const std::uint8_t> raw,
                       std::span<const std::uint8_t, page_record_bytes> record) {
  auto& s = current();
  std::lock_guard lock(s.mutex);
  page* p = page_numbered(s, number);
  // The exact size match is what keeps the loops in take_pixels within both the raw data and the
  // page's storage.
  if (!p || raw.size() != raw_pixel_bytes(*p)) return illegal_function_call;
  // Checked before anything is loaded, so that a refused record loads nothing.
  const page_settings settings = decode_page_record(record);
  if (const std::int32_t error = check_settings(*p, settings)) return error;
  if (const std::int32_t error = take_pixels(*p, raw)) return error;
  // Cannot be refused here: the same settings passed above, and taking pixels changes neither the
  // page's kind, size nor font.
  apply_settings(*p, settings);
  s.write = p;
  s.shown = s.pages.front();
  ++s.change_counter;
  return 0;
}

}  // namespace screen
