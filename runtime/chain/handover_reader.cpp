#include "runtime/chain/handover_reader.h"

#include <algorithm>
#include <array>

namespace chain {

namespace {

// The place of each tag in the fixed order; 0 for a value that is no tag.
int order_of(std::uint32_t tag) {
  switch (tag) {
    case tag_screen_mode: return 1;
    case tag_text_size: return 2;
    case tag_new_image: return 3;
    case tag_font: return 4;
    case tag_page: return 5;
    case tag_shown_pages: return 6;
    case tag_palette: return 7;
    default: return 0;
  }
}

// `previous` is the tag of the record read last, 0 before the first.
bool fits_order(std::uint32_t tag, std::uint32_t previous) {
  const int place = order_of(tag);
  if (place == 0) return false;
  if (tag == tag_text_size) return previous == tag_screen_mode;
  if (tag == tag_page && previous == tag_page) return true;
  return place > order_of(previous);
}

std::uint32_t little_endian(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

}  // namespace

bool handover_reader::word(std::uint32_t& value) {
  if (left() < 4) return false;
  value = little_endian(bytes_.data() + at_);
  at_ += 4;
  return true;
}

bool handover_reader::word(std::int32_t& value) {
  std::uint32_t raw = 0;
  if (!word(raw)) return false;
  value = static_cast<std::int32_t>(raw);
  return true;
}

std::optional<screen_record> handover_reader::stop(parse_end why) {
  end_ = why;
  return std::nullopt;
}

std::optional<std::string> handover_reader::read_folder() {
  if (folder_read_ || end_ != parse_end::not_yet) return std::nullopt;
  folder_read_ = true;
  std::uint32_t first_word = 0;
  std::int32_t folder_length = 0;
  if (!word(first_word) || !word(folder_length)) {
    end_ = parse_end::cut_short;
    return std::nullopt;
  }
  if (folder_length < 0 || folder_length > max_folder_length) {
    end_ = parse_end::bad_folder_length;
    return std::nullopt;
  }
  const auto length = static_cast<std::size_t>(folder_length);
  if (left() < length) {
    end_ = parse_end::cut_short;
    return std::nullopt;
  }
  std::string folder(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + length));
  at_ += length;
  return folder;
}

std::optional<screen_record> handover_reader::next_record(const page_size_now& page_size) {
  if (!folder_read_ || end_ != parse_end::not_yet) return std::nullopt;
  std::uint32_t tag = 0;
  if (!word(tag)) return stop(parse_end::cut_short);
  // The tag that ends the run has been read and counts as nothing; what follows it, the last
  // word among it, is not used.
  if (!fits_order(tag, previous_tag_)) return stop(parse_end::complete);

  // Fixed-size records are read whole or not at all.
  const auto words = [&](auto&... values) {
    if (left() < sizeof...(values) * 4) return false;
    (word(values), ...);
    return true;
  };
  std::optional<screen_record> record;
  switch (tag) {
    case tag_screen_mode: {
      screen_mode_choice r;
      if (!words(r.mode)) return stop(parse_end::cut_short);
      record = r;
      break;
    }
    case tag_text_size: {
      text_size r;
      if (!words(r.columns, r.rows)) return stop(parse_end::cut_short);
      record = r;
      break;
    }
    case tag_new_image: {
      new_image r;
      if (!words(r.kind, r.width, r.height)) return stop(parse_end::cut_short);
      record = r;
      break;
    }
    case tag_font: {
      font_choice r;
      if (!words(r.number)) return stop(parse_end::cut_short);
      record = r;
      break;
    }
    case tag_page: {
      page_contents r;
      if (!word(r.page)) return stop(parse_end::cut_short);
      const std::optional<std::size_t> pixel_bytes = page_size ? page_size(r.page) : std::nullopt;
      if (!pixel_bytes) {
        unknown_page_ = r.page;
        return stop(parse_end::unknown_page);
      }
      // Both counts are checked against what is left before a byte is allocated.
      if (left() < page_record_size || left() - page_record_size < *pixel_bytes) {
        return stop(parse_end::cut_short);
      }
      const auto pixels = bytes_.subspan(at_, *pixel_bytes);
      r.pixels.assign(pixels.begin(), pixels.end());
      at_ += *pixel_bytes;
      std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), page_record_size,
                  r.settings.begin());
      at_ += page_record_size;
      record = std::move(r);
      break;
    }
    case tag_shown_pages: {
      shown_pages r;
      if (!words(r.active, r.visual)) return stop(parse_end::cut_short);
      record = r;
      break;
    }
    case tag_palette: {
      // 256 colours and one word that is not used.
      if (left() < (palette_entries + 1) * 4) return stop(parse_end::cut_short);
      palette_colours r;
      for (auto& c : r.colours) word(c);
      std::uint32_t unused = 0;
      word(unused);
      record = r;
      break;
    }
    default:
      return stop(parse_end::complete);  // not reached: fits_order admits tags only
  }
  previous_tag_ = tag;
  return record;
}

}  // namespace chain
