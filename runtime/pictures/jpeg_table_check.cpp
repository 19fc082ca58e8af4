#include "runtime/pictures/jpeg_table_check.h"

#include <array>

namespace pictures {
namespace {

constexpr std::uint8_t sof_baseline = 0xC0, sof_extended = 0xC1, sof_progressive = 0xC2;
constexpr std::uint8_t dht = 0xC4, soi = 0xD8, eoi = 0xD9, sos = 0xDA;

bool is_standalone(std::uint8_t marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);  // TEM, RSTn
}

std::size_t be16(byte_span b, std::size_t at) { return std::size_t{b[at]} << 8 | b[at + 1]; }

// Position of the byte after SOI, or 0 when the bytes do not open with one.
std::size_t after_start(byte_span b) {
  if (b.empty() || b[0] != 0xFF) return 0;
  std::size_t at = 1;
  while (at < b.size() && b[at] == 0xFF) ++at;
  return at < b.size() && b[at] == soi ? at + 1 : 0;
}

struct tables {
  std::array<bool, 4> dc{};
  std::array<bool, 4> ac{};
};

bool read_huffman_tables(byte_span b, std::size_t at, std::size_t end, tables& defined) {
  while (at < end) {
    if (end - at < 17) return false;
    const std::uint8_t table_class = b[at] >> 4, id = b[at] & 15;
    if (table_class > 1 || id > 3) return false;
    std::size_t symbols = 0;
    for (std::size_t i = 1; i <= 16; ++i) symbols += b[at + i];
    if (symbols > 256) return false;  // a byte-valued code has at most 256 symbols
    at += 17 + symbols;
    if (at > end) return false;
    (table_class == 0 ? defined.dc : defined.ac)[id] = true;
  }
  return true;
}

bool scan_tables_defined(byte_span b, std::size_t at, std::size_t end, bool progressive,
                         const tables& defined) {
  if (end - at < 1) return false;
  const std::size_t components = b[at];
  if (end - at < 1 + components * 2 + 3) return false;
  const std::uint8_t spectral_start = b[at + 1 + components * 2];
  const std::uint8_t high_bit = b[at + 3 + components * 2] >> 4;
  for (std::size_t i = 0; i < components; ++i) {
    const std::uint8_t selectors = b[at + 2 + i * 2];
    const std::uint8_t dc = selectors >> 4, ac = selectors & 15;
    if (dc > 3 || ac > 3) return false;
    // Which tables a scan decodes with: baseline both; progressive DC-first scans the DC
    // table, DC refinement none, AC scans the AC table.
    const bool needs_dc = !progressive || (spectral_start == 0 && high_bit == 0);
    const bool needs_ac = !progressive || spectral_start != 0;
    if ((needs_dc && !defined.dc[dc]) || (needs_ac && !defined.ac[ac])) return false;
  }
  return true;
}

// Past the entropy-coded data that follows a scan header: to the next real marker.
std::size_t skip_entropy_data(byte_span b, std::size_t at) {
  while (at + 1 < b.size()) {
    if (b[at] == 0xFF && b[at + 1] != 0 && !is_standalone(b[at + 1]) && b[at + 1] != 0xFF) break;
    ++at;
  }
  return at;
}

}  // namespace

bool stb_reads_as_jpeg(byte_span bytes) { return after_start(bytes) != 0; }

bool jpeg_huffman_tables_sound(byte_span b) {
  std::size_t at = after_start(b);
  if (at == 0) return false;
  tables defined;
  bool progressive = false;
  while (at + 1 < b.size()) {
    if (b[at] != 0xFF) {  // stray bytes: skipped up to the next marker, as stb_image does
      ++at;
      continue;
    }
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (marker == eoi) return true;
    if (marker == soi) return false;
    if (is_standalone(marker)) {
      at += 2;
      continue;
    }
    if (at + 4 > b.size()) return false;
    const std::size_t length = be16(b, at + 2);
    if (length < 2 || length > b.size() - at - 2) return false;
    const std::size_t body = at + 4, end = at + 2 + length;
    if (marker == dht && !read_huffman_tables(b, body, end, defined)) return false;
    if (marker == sof_baseline || marker == sof_extended) progressive = false;
    if (marker == sof_progressive) progressive = true;
    if (marker == sos) {
      if (!scan_tables_defined(b, body, end, progressive, defined)) return false;
      at = skip_entropy_data(b, end);
      continue;
    }
    at = end;
  }
  return true;  // the data ends without EOI: no further scan can use a table
}

}  // namespace pictures
