// Test side: writes hand-over files word by word (first word, folder, records, last word), so
// tests can cut a file anywhere and know what should survive. Page records are written with the
// screen's own page-record code. Needs the chain module's record types. Test thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/chain/handover.h"
#include "runtime/screen/page_record.h"

namespace chain_test {

class handover_writer {
 public:
  handover_writer& word(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(std::uint8_t(value >> shift));
    return *this;
  }
  handover_writer& signed_word(std::int32_t value) { return word(static_cast<std::uint32_t>(value)); }
  handover_writer& raw(std::span<const std::uint8_t> data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
  }
  handover_writer& raw(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }

  handover_writer& first_word(std::uint32_t value = 0) { return word(value); }
  // The folder's length word and its bytes.
  handover_writer& folder(std::string_view path) {
    signed_word(static_cast<std::int32_t>(path.size()));
    return raw(path);
  }
  // Ends the run of records when nothing else does.
  handover_writer& last_word(std::uint32_t value = 0) { return word(value); }

  handover_writer& screen_mode(std::int32_t mode) {
    return word(chain::tag_screen_mode).signed_word(mode);
  }
  handover_writer& text_size(std::int32_t columns, std::int32_t rows) {
    return word(chain::tag_text_size).signed_word(columns).signed_word(rows);
  }
  handover_writer& new_image(std::int32_t kind, std::int32_t width, std::int32_t height) {
    return word(chain::tag_new_image).signed_word(kind).signed_word(width).signed_word(height);
  }
  handover_writer& font(std::int32_t number) { return word(chain::tag_font).signed_word(number); }
  handover_writer& page(const chain::page_contents& contents) {
    word(chain::tag_page).signed_word(contents.page);
    raw(contents.pixels);
    return raw(contents.settings);
  }
  // A page record whose settings are written in the screen's layout.
  handover_writer& page(std::int32_t number, std::span<const std::uint8_t> pixels,
                        const screen::page_settings& settings) {
    word(chain::tag_page).signed_word(number);
    raw(pixels);
    return raw(screen::encode_page_record(settings));
  }
  handover_writer& shown_pages(std::int32_t active, std::int32_t visual) {
    return word(chain::tag_shown_pages).signed_word(active).signed_word(visual);
  }
  handover_writer& palette(const std::array<std::uint32_t, chain::palette_entries>& colours,
                           std::uint32_t unused = 0) {
    word(chain::tag_palette);
    for (std::uint32_t c : colours) word(c);
    return word(unused);
  }

  std::size_t size() const { return bytes_.size(); }
  // The first `count` bytes only, as a file cut short would hold them.
  handover_writer& cut_to(std::size_t count) {
    if (count < bytes_.size()) bytes_.resize(count);
    return *this;
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  void save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes_.data()),
              static_cast<std::streamsize>(bytes_.size()));
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A page of `size` pixel bytes and a settings record, each filled with a pattern that tells
// pages (and their bytes) apart.
inline chain::page_contents patterned_page(std::int32_t page, std::size_t size) {
  chain::page_contents contents;
  contents.page = page;
  contents.pixels.resize(size);
  for (std::size_t i = 0; i < size; ++i) contents.pixels[i] = std::uint8_t(i * 7 + page);
  for (std::size_t i = 0; i < contents.settings.size(); ++i) {
    contents.settings[i] = std::uint8_t(0xC0 ^ (i + page));
  }
  return contents;
}

// Settings a page of that kind, size (text: cells; else pixels), depth and font can take: the
// cursor at 1,1, hidden, the text view all rows but the last, colours 7 on 0 (or opaque white on
// black for 32-bit colour).
inline screen::page_settings settings_for(std::int32_t kind, std::int32_t width,
                                          std::int32_t height, std::int32_t colour_bits,
                                          std::int32_t font) {
  screen::page_settings s;
  s.kind = kind;
  s.width = width;
  s.height = height;
  s.colour_bits = colour_bits;
  s.font = font;
  const bool cells = kind == screen::record_kind_text;
  const std::int32_t rows = cells ? height : height / (font >= 32 ? 16 : font);
  s.foreground = kind == screen::record_kind_rgba32 ? 0xFFFFFFFFu : 7u;
  s.background = kind == screen::record_kind_rgba32 ? 0xFF000000u : 0u;
  s.view_top = 1;
  s.view_bottom = rows > 1 ? rows - 1 : 1;
  return s;
}

inline std::array<std::uint32_t, chain::palette_entries> patterned_palette() {
  std::array<std::uint32_t, chain::palette_entries> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0x00010203u * std::uint32_t(i);
  return colours;
}

}  // namespace chain_test
