// Reads a hand-over file's bytes (little-endian words) one part at a time: the first word and
// the folder, then each screen-state record, so that every record can be applied before the
// next is read (a page's pixel count depends on the screen the records before it made). Pure:
// it touches no file and no screen. Any thread; one reader per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "runtime/chain/handover.h"

namespace chain {

// The byte count of page `page`'s raw pixels as the screen now is; nullopt for a page it lacks.
using page_size_now = std::function<std::optional<std::size_t>(std::int32_t page)>;

class handover_reader {
 public:
  explicit handover_reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // The first word and the folder; call once, before the records. Nullopt (and the run is over)
  // when the bytes end first or the folder's length lies outside 0 to max_folder_length.
  std::optional<std::string> read_folder();

  // The next record of the run, or nullopt once it is over (see end()). Every announced length
  // is checked against the bytes left before anything is allocated.
  std::optional<screen_record> next_record(const page_size_now& page_size);

  // Why the run ended; parse_end::not_yet while it goes on.
  parse_end end() const { return end_; }
  // The page that a record asked for and the screen lacked (with parse_end::unknown_page).
  std::int32_t unknown_page() const { return unknown_page_; }

 private:
  bool word(std::uint32_t& value);
  bool word(std::int32_t& value);
  std::size_t left() const { return bytes_.size() - at_; }
  std::optional<screen_record> stop(parse_end why);

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool folder_read_ = false;
  std::uint32_t previous_tag_ = 0;
  parse_end end_ = parse_end::not_yet;
  std::int32_t unknown_page_ = 0;
};

}  // namespace chain
