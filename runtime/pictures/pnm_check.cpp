#include "runtime/pictures/pnm_check.h"

namespace pictures {
namespace {

bool is_space(std::uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Reads the header byte by byte the way stb_image does: `c_` is the byte read last, the end is
// reached once no byte is left to read, and reading past it gives 0.
class header_reader {
 public:
  explicit header_reader(byte_span b) : b_(b), at_(2) { next(); }

  void skip_space_and_comments() {
    for (;;) {
      while (!at_end() && is_space(c_)) next();
      if (at_end() || c_ != '#') return;
      while (!at_end() && c_ != '\n' && c_ != '\r') next();
    }
  }
  // Saturates where stb_image would overflow: a huge number stays huge.
  std::uint64_t number() {
    std::uint64_t value = 0;
    while (!at_end() && is_digit(c_)) {
      value = value > (1ull << 40) ? value : value * 10 + (c_ - '0');
      next();
    }
    return value;
  }
  // Where the pixels begin: the byte after the one that ended the last number.
  std::size_t position() const { return at_; }

 private:
  void next() { c_ = at_ < b_.size() ? b_[at_++] : 0; }
  bool at_end() const { return at_ >= b_.size(); }

  byte_span b_;
  std::size_t at_;
  std::uint8_t c_ = 0;
};

}  // namespace

bool stb_reads_as_pnm(byte_span bytes) {
  return bytes.size() >= 2 && bytes[0] == 'P' && (bytes[1] == '5' || bytes[1] == '6');
}

bool pnm_is_8_bit_and_complete(byte_span bytes) {
  if (!stb_reads_as_pnm(bytes)) return false;
  const std::uint64_t channels = bytes[1] == '6' ? 3 : 1;
  header_reader header(bytes);
  header.skip_space_and_comments();
  const std::uint64_t width = header.number();
  header.skip_space_and_comments();
  const std::uint64_t height = header.number();
  header.skip_space_and_comments();
  const std::uint64_t max_value = header.number();
  if (max_value > 255) return false;
  const std::size_t start = header.position();
  if (width > (1u << 24) || height > (1u << 24)) return false;
  return width * height * channels <= bytes.size() - start;
}

}  // namespace pictures
