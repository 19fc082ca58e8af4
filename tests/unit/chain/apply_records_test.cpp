// Applying a hand-over file's records to the screen, one as it is read: modes, text sizes, new
// images, fonts, pages with their pixels and settings, the pages written and shown, the palette.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/chain/apply_records.h"
#include "runtime/core/errors.h"
#include "runtime/screen/lifecycle.h"
#include "runtime/screen/screen_inspect.h"
#include "tests/unit/chain/handover_writer.h"

namespace {

using chain_test::handover_writer;
using chain_test::settings_for;

// What one run over a file gives back: the folder read, the error returned by the apply step, and
// how the reading ended.
struct applied {
  std::optional<std::string> folder;
  std::int32_t error = 0;
  chain::parse_end end = chain::parse_end::not_yet;
};

// Follows the order of the file: the folder stands before the records, so it is read first, and
// apply_screen_state then takes the records from the same reader. end() is asked last, because it
// tells how that reading stopped.
applied apply_file(const handover_writer& w) {
  chain::handover_reader in(w.bytes());
  applied result;
  result.folder = in.read_folder();
  result.error = chain::apply_screen_state(in);
  result.end = in.end();
  return result;
}

// Repeatable bytes in which neighbours differ, so a shifted or swapped pixel shows up in a
// comparison. With seed 5 they run 5, 36, 67; since 31 is odd, the sequence repeats only after 256
// bytes.
std::vector<std::uint8_t> pattern(std::size_t size, unsigned seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + seed);
  return bytes;
}

// The screen and the recorded errors live outside the fixture, so each test starts by resetting
// both. Errors are cleared once more at the end, so that one left by a test does not reach the
// next.
class ApplyRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::reset_for_tests();
    core::reset_errors_for_tests();
  }
  void TearDown() override { core::reset_errors_for_tests(); }
};

// The settings are given distinct values, so that two fields swapped on the way from file to page
// would fail a check.
TEST_F(ApplyRecords, Mode13TakesItsPixelsSettingsAndPalette) {
  const auto pixels = pattern(320 * 200, 5);
  auto settings = settings_for(screen::record_kind_indexed, 320, 200, 8, 8);
  settings.foreground = 12;
  settings.background = 1;
  settings.cursor_row = 5;
  settings.cursor_column = 7;
  settings.cursor_visible = 1;
  settings.view_top = 2;
  settings.view_bottom = 20;
  const auto colours = chain_test::patterned_palette();
  handover_writer w;
  // The mode goes before the page because it makes the page that the pixels are loaded into.
  w.first_word().folder("next").screen_mode(13).page(0, pixels, settings).palette(colours);
  w.last_word();

  const applied a = apply_file(w);

  EXPECT_EQ(a.error, 0);
  EXPECT_EQ(a.folder, "next");
  EXPECT_EQ(a.end, chain::parse_end::complete);
  const screen::screen_view s = screen::inspect_screen();
  EXPECT_EQ(s.mode, 13);
  EXPECT_EQ(s.write_page, 0);
  EXPECT_EQ(s.shown_page, 0);
  const screen::page_view p = screen::inspect_write_page();
  ASSERT_EQ(p.kind, screen::page_kind::indexed);
  ASSERT_TRUE(p.indices);
  // 320 × 200 pixels at one byte each are 64000 bytes, so this compares the whole page.
  EXPECT_EQ(std::vector<std::uint8_t>(p.indices->data.get(), p.indices->data.get() + 64000),
            pixels);
  EXPECT_EQ(p.foreground, 12u);
  EXPECT_EQ(p.background, 1u);
  EXPECT_EQ(p.cursor_row, 5);
  EXPECT_EQ(p.cursor_column, 7);
  EXPECT_TRUE(p.cursor_visible);
  EXPECT_EQ(p.view_top, 2);
  EXPECT_EQ(p.view_bottom, 20);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // The top byte of each colour in the file is not kept; only the low 24 bits come back.
    ASSERT_EQ(p.palette[i], colours[i] & 0xFFFFFF) << "entry " << i;
  }
}

TEST_F(ApplyRecords, PageRecordsLoadTheirPageMakeItTheWritePageAndShowPageZero) {
  // Mode 7 has eight 320×200 pages of 16 colours: the page size follows the mode record.
  const auto third = pattern(320 * 200, 9);
  handover_writer w;
  // The file has no shown-pages record, so the write page and the shown page checked below follow
  // from the page record alone.
  w.first_word().folder("").screen_mode(7);
  w.page(3, third, settings_for(screen::record_kind_indexed, 320, 200, 4, 8)).last_word();

  ASSERT_EQ(apply_file(w).error, 0);
  const screen::screen_view s = screen::inspect_screen();
  EXPECT_EQ(s.page_count, 8);
  EXPECT_EQ(s.write_page, 3);
  EXPECT_EQ(s.shown_page, 0);
  const screen::page_view p = screen::inspect_page(3);
  // The second byte of the pattern is 9 + 31 = 40, or 0x28, and must read back as 8.
  for (std::size_t i = 0; i < third.size(); ++i) {
    // Colour numbers are cut to the page's 16 colours.
    ASSERT_EQ(p.indices->data[i], third[i] & 0x0F) << "pixel " << i;
  }
  const screen::page_view shown = screen::inspect_page(0);
  EXPECT_EQ(shown.indices->data[0], 0) << "page 0 is untouched";
}

TEST_F(ApplyRecords, TextCellsAreCharacterThenAttribute) {
  std::vector<std::uint8_t> cells(80 * 25 * 2);
  // `i` counts bytes, two to a cell, so i / 2 is the cell number: cell 0 holds 'A', cell 1 holds
  // 'B' and cell 26 holds 'A' again.
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = 'A' + static_cast<std::uint8_t>(i / 2 % 26);
    cells[i + 1] = 0x1E;
  }
  auto settings = settings_for(screen::record_kind_text, 80, 25, 4, 16);
  settings.cursor_row = 25;  // the last row, outside the view
  handover_writer w;
  // No mode record is needed: the screen after a reset is already in text mode with 80 columns,
  // which the cells match.
  w.first_word().folder("").page(0, cells, settings).last_word();

  ASSERT_EQ(apply_file(w).error, 0);
  const screen::page_view p = screen::inspect_write_page();
  EXPECT_EQ(p.character(1, 1), 'A');
  EXPECT_EQ(p.character(1, 2), 'B');
  // Row 25, column 80 is the last cell, so the buffer was taken to its end.
  EXPECT_EQ(p.attribute(25, 80), 0x1E);
  EXPECT_EQ(p.cursor_row, 25);
}

TEST_F(ApplyRecords, TextSizeRemakesTheModeAtThatSize) {
  handover_writer w;
  // Mode 0 in a file keeps the current screen, so the change to 40 columns has to come from the
  // text size record.
  w.first_word().folder("").screen_mode(0).text_size(40, 25).last_word();
  ASSERT_EQ(apply_file(w).error, 0);
  const screen::page_view p = screen::inspect_shown_page();
  EXPECT_EQ(p.columns, 40);
  EXPECT_EQ(p.rows, 25);
  // 40 columns of 8 pixels give 320, and 25 rows of 16 lines give 400.
  EXPECT_EQ(p.pixel_width, 320);
  EXPECT_EQ(p.pixel_height, 400);
}

TEST_F(ApplyRecords, ANewImageBecomesTheScreenAndTakesItsPixels) {
  const auto bgra = pattern(100 * 50 * 4, 3);
  handover_writer w;
  w.first_word().folder("").new_image(32, 100, 50);
  // The new image is addressed as page 0, and its record has to come first so that there is a page
  // of 100 × 50 to fill.
  w.page(0, bgra, settings_for(screen::record_kind_rgba32, 100, 50, 32, 16)).last_word();

  ASSERT_EQ(apply_file(w).error, 0);
  const screen::screen_view s = screen::inspect_screen();
  // A screen made from an image has no mode number and reports -1.
  EXPECT_EQ(s.mode, -1);
  EXPECT_EQ(s.page_count, 1);
  const screen::page_view p = screen::inspect_shown_page();
  ASSERT_EQ(p.kind, screen::page_kind::rgba32);
  ASSERT_EQ(p.pixels->width, 100);
  const std::uint32_t first = p.pixels->data[0];
  // The first byte of the file ends up lowest in the pixel. The pattern starts 3, 34, 65, 96,
  // which makes 0x60412203.
  EXPECT_EQ(first, std::uint32_t{bgra[0]} | bgra[1] << 8 | bgra[2] << 16 |
                       std::uint32_t{bgra[3]} << 24);
}

TEST_F(ApplyRecords, FontRecordGivesTheWritePageItsFont) {
  handover_writer w;
  // There is no page record here, so the cell height can only come from the font record.
  w.first_word().folder("").screen_mode(12).font(8).last_word();
  ASSERT_EQ(apply_file(w).error, 0);
  const screen::page_view p = screen::inspect_write_page();
  EXPECT_EQ(p.cell_height, 8);
  EXPECT_EQ(p.rows, 60) << "640×480 holds 60 rows of 8 lines";
}

TEST_F(ApplyRecords, APageRecordNamingALoadedFontKeepsThePagesFont) {
  // Fonts 14 and 16 are taken from the page record. 32 and 1000 leave the page with the 8-line
  // font that mode 13 gave it, and neither counts as an error.
  struct row {
    std::int32_t font;
    std::int32_t expected_height;
  };
  for (const row r : {row{32, 8}, row{1000, 8}, row{14, 14}, row{16, 16}}) {
    SCOPED_TRACE(r.font);
    // Starts each row from the same screen, so that no font carries over from the row before.
    screen::reset_for_tests();
    auto settings = settings_for(screen::record_kind_indexed, 320, 200, 8, r.font);
    // 200 lines hold 25 rows of 8, 14 rows of 14 or 12 rows of 16, so the view must end by row 12
    // to suit them all.
    settings.view_bottom = 5;  // fits every font's rows
    handover_writer w;
    w.first_word().folder("").screen_mode(13).page(0, pattern(64000, 1), settings).last_word();
    ASSERT_EQ(apply_file(w).error, 0);
    EXPECT_EQ(screen::inspect_write_page().cell_height, r.expected_height);
  }
}

TEST_F(ApplyRecords, ShownPagesRecordChoosesBoth) {
  handover_writer w;
  // The two numbers differ from each other and from 0, so swapping them or ignoring the record
  // would fail.
  w.first_word().folder("").screen_mode(8).shown_pages(2, 3).last_word();
  ASSERT_EQ(apply_file(w).error, 0);
  const screen::screen_view s = screen::inspect_screen();
  EXPECT_EQ(s.write_page, 2);
  EXPECT_EQ(s.shown_page, 3);
}

// In a file, mode 0 means that the screen stays as it is, not that text mode is made afresh.
TEST_F(ApplyRecords, ModeZeroKeepsTheScreen) {
  print_string(nullptr, 1);  // moves the cursor: a remade screen would put it back
  // Read back rather than written as a number, so the test does not depend on where printing
  // leaves the cursor.
  const std::int32_t row = screen::inspect_write_page().cursor_row;
  handover_writer w;
  w.first_word().folder("").screen_mode(0).last_word();
  ASSERT_EQ(apply_file(w).error, 0);
  EXPECT_EQ(screen::inspect_write_page().cursor_row, row);
}

}  // namespace
