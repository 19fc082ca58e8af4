#include "runtime/chain/handover_parser.h"

#include <algorithm>

namespace chain {

namespace {

constexpr std::size_t startup_text_page_bytes = 80 * 25 * 2;

// Reads little-endian words off the front of a span; a read that would pass the end takes
// nothing and says so.
class byte_reader {
 public:
  explicit byte_reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t left() const { return bytes_.size() - at_; }

  bool word(std::uint32_t& value) {
    if (left() < 4) return false;
    const std::uint8_t* p = bytes_.data() + at_;
    value = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
            std::uint32_t{p[3]} << 24;
    at_ += 4;
    return true;
  }

  bool word(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!word(raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
  }

  // The next `count` bytes, or an empty span (and nothing taken) when fewer are left.
  std::span<const std::uint8_t> take(std::size_t count) {
    if (left() < count) return {};
    auto part = bytes_.subspan(at_, count);
    at_ += count;
    return part;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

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

// Fixed-size records are read whole or not at all.
template <std::size_t N>
bool words(byte_reader& in, std::array<std::int32_t, N>& values) {
  if (in.left() < N * 4) return false;
  for (auto& v : values) in.word(v);
  return true;
}

enum class record_result { read, cut_short, unknown_page };

record_result read_page(byte_reader& in, const page_size_query& page_size, screen_records& out) {
  page_contents page;
  if (!in.word(page.page)) return record_result::cut_short;
  const std::optional<std::size_t> pixel_bytes = page_size ? page_size(page.page, out) : std::nullopt;
  if (!pixel_bytes) return record_result::unknown_page;
  // Both counts are checked against what is left before a byte is allocated.
  if (in.left() < page_record_size || in.left() - page_record_size < *pixel_bytes) {
    return record_result::cut_short;
  }
  const auto pixels = in.take(*pixel_bytes);
  page.pixels.assign(pixels.begin(), pixels.end());
  const auto settings = in.take(page_record_size);
  std::copy(settings.begin(), settings.end(), page.settings.begin());
  out.pages.push_back(std::move(page));
  return record_result::read;
}

record_result read_palette(byte_reader& in, screen_records& out) {
  // 256 colours and one word that is not used.
  if (in.left() < (palette_entries + 1) * 4) return record_result::cut_short;
  std::array<std::uint32_t, palette_entries> colours{};
  for (auto& c : colours) in.word(c);
  std::uint32_t unused = 0;
  in.word(unused);
  out.palette = colours;
  return record_result::read;
}

record_result read_record(std::uint32_t tag, byte_reader& in, const page_size_query& page_size,
                          screen_records& out) {
  switch (tag) {
    case tag_screen_mode: {
      std::array<std::int32_t, 1> v{};
      if (!words(in, v)) return record_result::cut_short;
      out.screen_mode = v[0];
      return record_result::read;
    }
    case tag_text_size: {
      std::array<std::int32_t, 2> v{};
      if (!words(in, v)) return record_result::cut_short;
      out.size = text_size{v[0], v[1]};
      return record_result::read;
    }
    case tag_new_image: {
      std::array<std::int32_t, 3> v{};
      if (!words(in, v)) return record_result::cut_short;
      out.image = new_image{v[0], v[1], v[2]};
      return record_result::read;
    }
    case tag_font: {
      std::array<std::int32_t, 1> v{};
      if (!words(in, v)) return record_result::cut_short;
      out.font = v[0];
      return record_result::read;
    }
    case tag_page:
      return read_page(in, page_size, out);
    case tag_shown_pages: {
      std::array<std::int32_t, 2> v{};
      if (!words(in, v)) return record_result::cut_short;
      out.pages_shown = shown_pages{v[0], v[1]};
      return record_result::read;
    }
    case tag_palette:
      return read_palette(in, out);
    default:
      return record_result::cut_short;  // not reached: fits_order admits tags only
  }
}

}  // namespace

page_size_query startup_page_size() {
  return [](std::int32_t page, const screen_records& before) -> std::optional<std::size_t> {
    const bool screen_changed = (before.screen_mode && *before.screen_mode != 0) || before.size ||
                                before.image;
    if (screen_changed || page != 0) return std::nullopt;
    return startup_text_page_bytes;
  };
}

handover parse_handover(std::span<const std::uint8_t> bytes, const page_size_query& page_size) {
  handover result;
  byte_reader in(bytes);

  std::uint32_t first_word = 0;
  std::int32_t folder_length = 0;
  if (!in.word(first_word) || !in.word(folder_length)) {
    result.end = parse_end::cut_short;
    return result;
  }
  if (folder_length < 0 || folder_length > max_folder_length) {
    result.end = parse_end::bad_folder_length;
    return result;
  }
  const auto folder = in.take(static_cast<std::size_t>(folder_length));
  if (folder.size() != static_cast<std::size_t>(folder_length)) {
    result.end = parse_end::cut_short;
    return result;
  }
  result.folder.emplace(folder.begin(), folder.end());

  std::uint32_t previous = 0;
  for (;;) {
    std::uint32_t tag = 0;
    if (!in.word(tag)) {
      result.end = parse_end::cut_short;
      return result;
    }
    if (!fits_order(tag, previous)) break;  // this tag counts as nothing
    switch (read_record(tag, in, page_size, result.records)) {
      case record_result::read:
        break;
      case record_result::cut_short:
        result.end = parse_end::cut_short;
        return result;
      case record_result::unknown_page:
        result.end = parse_end::unknown_page;
        return result;
    }
    previous = tag;
  }
  // What follows the ending word, the last word among it, is not used.
  result.end = parse_end::complete;
  return result;
}

}  // namespace chain
