// What a hand-over file of a chained start holds once parsed: the folder to enter and the
// screen-state records, one by one or gathered, in the fixed order they may appear in.
// Plain data; needs nothing. Any thread may read or build these values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace chain {

inline constexpr std::int32_t max_folder_length = 4095;
inline constexpr std::size_t page_record_size = 192;
inline constexpr std::size_t palette_entries = 256;

enum record_tag : std::uint32_t {
  tag_screen_mode = 256,
  tag_new_image = 257,
  tag_text_size = 258,  // only right after tag_screen_mode
  tag_font = 259,
  tag_page = 260,  // the one tag that may repeat
  tag_shown_pages = 261,
  tag_palette = 262,
};

struct screen_mode_choice {
  std::int32_t mode = 0;  // 0 keeps the current screen
  bool operator==(const screen_mode_choice&) const = default;
};

struct text_size {
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  bool operator==(const text_size&) const = default;
};

struct font_choice {
  std::int32_t number = 0;
  bool operator==(const font_choice&) const = default;
};

struct new_image {
  std::int32_t kind = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const new_image&) const = default;
};

// One page's raw pixels and its settings record in the runtime's own layout.
struct page_contents {
  std::int32_t page = 0;
  std::vector<std::uint8_t> pixels;
  std::array<std::uint8_t, page_record_size> settings{};
  bool operator==(const page_contents&) const = default;
};

struct shown_pages {
  std::int32_t active = 0;
  std::int32_t visual = 0;
  bool operator==(const shown_pages&) const = default;
};

struct palette_colours {
  std::array<std::uint32_t, palette_entries> colours{};  // of page 0
  bool operator==(const palette_colours&) const = default;
};

// One record as it is read.
using screen_record = std::variant<screen_mode_choice, text_size, new_image, font_choice,
                                   page_contents, shown_pages, palette_colours>;

// Every record of a file, gathered.
struct screen_records {
  std::optional<std::int32_t> screen_mode;  // 0 keeps the current screen
  std::optional<text_size> size;
  std::optional<new_image> image;
  std::optional<std::int32_t> font;
  std::vector<page_contents> pages;  // in file order
  std::optional<shown_pages> pages_shown;
  std::optional<std::array<std::uint32_t, palette_entries>> palette;  // of page 0

  bool empty() const {
    return !screen_mode && !size && !image && !font && pages.empty() && !pages_shown && !palette;
  }
  bool operator==(const screen_records&) const = default;
};

// Why the parser stopped where it did.
enum class parse_end {
  complete,           // the run ended at a word that is no fitting tag (the last word, if nothing
                      // else ended it)
  cut_short,          // the bytes ended inside a field; nothing from that field on counts
  bad_folder_length,  // outside 0..max_folder_length: no folder and nothing after it
  unknown_page,       // a page record for a page whose size is not known: it and all after it dropped
  not_yet,            // the reader has not reached the end of the run
};

struct handover {
  std::optional<std::string> folder;  // absent when it could not be read; may be empty
  screen_records records;
  parse_end end = parse_end::complete;
};

}  // namespace chain
