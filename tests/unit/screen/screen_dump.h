// Test helper: a text page as text lines (trailing spaces dropped) and its attributes, for
// assertions and readable failure messages. Needs screen_inspect.h. Header-only; any test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/screen/screen_inspect.h"

namespace screen_test {

// Row `row` (1-based) of a text page, trailing spaces dropped.
inline std::string text_line(const screen::page_view& page, std::int32_t row) {
  std::string line;
  for (std::int32_t column = 1; column <= page.columns; ++column) {
    line += static_cast<char>(page.character(row, column));
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

inline std::vector<std::string> text_lines(const screen::page_view& page) {
  std::vector<std::string> lines;
  for (std::int32_t row = 1; row <= page.rows; ++row) lines.push_back(text_line(page, row));
  return lines;
}

// Attribute bytes of row `row`, columns first..last (1-based, inclusive).
inline std::vector<std::uint8_t> attributes(const screen::page_view& page, std::int32_t row,
                                            std::int32_t first, std::int32_t last) {
  std::vector<std::uint8_t> out;
  for (std::int32_t column = first; column <= last; ++column) {
    out.push_back(page.attribute(row, column));
  }
  return out;
}

// The whole page as numbered lines, with the cursor, for failure messages.
inline std::string dump(const screen::page_view& page) {
  std::string out;
  for (std::int32_t row = 1; row <= page.rows; ++row) {
    const std::string number = std::to_string(row);
    out += std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number + "|" +
           text_line(page, row) + "\n";
  }
  out += "cursor " + std::to_string(page.cursor_row) + "," + std::to_string(page.cursor_column) +
         (page.new_line_held ? " (new line held)" : "") + "\n";
  return out;
}

// True when every cell of the row is a space in `attribute`.
inline bool row_blank(const screen::page_view& page, std::int32_t row, std::uint8_t attribute) {
  for (std::int32_t column = 1; column <= page.columns; ++column) {
    if (page.character(row, column) != ' ' || page.attribute(row, column) != attribute) {
      return false;
    }
  }
  return true;
}

}  // namespace screen_test
