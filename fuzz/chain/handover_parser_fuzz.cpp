// Feeds arbitrary bytes to the hand-over parser, with a screen of one 80×25 text page and with
// a screen of many pages of many sizes, and checks what it returns against the bytes it had.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "runtime/chain/handover_parser.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

void parse_and_check(std::span<const std::uint8_t> bytes, const chain::page_size_query& sizes) {
  const chain::handover h = chain::parse_handover(bytes, sizes);
  if (h.folder) check(h.folder->size() <= static_cast<std::size_t>(chain::max_folder_length));
  if (!h.folder) check(h.records.empty());
  std::size_t held = 0;
  for (const auto& page : h.records.pages) held += page.pixels.size() + page.settings.size();
  check(held <= bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const chain::page_size_query one_text_page =
      [](std::int32_t page, const chain::screen_records&) -> std::optional<std::size_t> {
    if (page != 0) return std::nullopt;
    return 80 * 25 * 2;
  };
  parse_and_check(bytes, one_text_page);
  // Pages 0 to 7 of a size that depends on the page and on the mode asked for before them.
  const chain::page_size_query many_pages =
      [](std::int32_t page, const chain::screen_records& before) -> std::optional<std::size_t> {
    if (page < 0 || page > 7) return std::nullopt;
    const auto mode = static_cast<std::uint32_t>(before.screen_mode.value_or(0));
    return (mode % 64) * 16 + static_cast<std::size_t>(page);
  };
  parse_and_check(bytes, many_pages);
  return 0;
}
