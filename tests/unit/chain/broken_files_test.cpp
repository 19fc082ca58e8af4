// Hand-over files that are cut short, out of order or hold values out of range: what of them
// reaches the screen, which error they record, and that none makes the runtime allocate much.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "runtime/chain/apply_records.h"
#include "runtime/chain/handover_parser.h"
#include "runtime/core/errors.h"
#include "runtime/screen/lifecycle.h"
#include "runtime/screen/page_loading.h"
#include "tests/unit/chain/allocation_probe.h"
#include "tests/unit/chain/handover_writer.h"
#include "tests/unit/chain/screen_fingerprint.h"

namespace {

using chain_test::handover_writer;
using chain_test::screen_fingerprint;
using chain_test::settings_for;

// Above any page a mode makes (mode 12's 640×480 bytes), far below what a bad size would ask.
constexpr std::size_t allocation_ceiling = std::size_t{1} << 20;

// How one run ended. The folder is left out, as these tests look only at the error and the place
// where reading stopped.
struct applied {
  std::int32_t error = 0;
  chain::parse_end end = chain::parse_end::not_yet;
};

// Takes a span so that a test can pass any leading part of a file. The folder is read and dropped,
// because the reader has to get past it to reach the records.
applied apply_file(std::span<const std::uint8_t> bytes) {
  chain::handover_reader in(bytes);
  in.read_folder();
  applied result;
  result.error = chain::apply_screen_state(in);
  result.end = in.end();
  return result;
}

// SetUp runs once per test, not once per file, so the tests that try many files also reset the
// screen inside their loops.
class BrokenFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::reset_for_tests();
    core::reset_errors_for_tests();
  }
  void TearDown() override { core::reset_errors_for_tests(); }
};

// A file with every record: each one, cut anywhere, leaves the screen as the whole records
// before it made it, with no error.
TEST_F(BrokenFiles, AFileCutAnywhereAppliesTheWholeRecordsBeforeTheCutAndNoMore) {
  const auto colours = chain_test::patterned_palette();
  // 16 × 8 pixels of 4 bytes are 512 bytes. The image is kept small because the file is run again
  // for every byte at which it can be cut.
  std::vector<std::uint8_t> image(16 * 8 * 4);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 3);
  auto settings = settings_for(screen::record_kind_rgba32, 16, 8, 32, 8);
  // An image 8 lines high holds a single row of the 8-line font, so the view has to end at row 1.
  settings.view_bottom = 1;

  handover_writer w;
  w.first_word().folder("f");
  std::vector<std::size_t> ends;  // where each record ends
  std::vector<chain::screen_record> records;
  // Keeps the file and the two lists in step: ends[r] and records[r] describe the same record,
  // once as an offset in the file and once as a value for apply_record. write() must run first, as
  // w.size() is the record's end only after that.
  const auto add = [&](auto write, chain::screen_record record) {
    write();
    ends.push_back(w.size());
    records.push_back(std::move(record));
  };
  // The order matters: a tag out of order would end the run there, and the cuts after it would
  // test nothing.
  add([&] { w.screen_mode(13); }, chain::screen_mode_choice{13});
  add([&] { w.text_size(40, 12); }, chain::text_size{40, 12});
  add([&] { w.new_image(32, 16, 8); }, chain::new_image{32, 16, 8});
  add([&] { w.font(14); }, chain::font_choice{14});
  chain::page_contents page;
  page.pixels = image;
  page.settings = screen::encode_page_record(settings);
  add([&] { w.page(0, image, settings); }, page);
  add([&] { w.shown_pages(0, 0); }, chain::shown_pages{0, 0});
  add([&] { w.palette(colours); }, chain::palette_colours{colours});
  // The first word and the folder with its one-character name take 9 bytes. Cuts start right after
  // them, where no record is whole yet.
  const std::size_t folder_end = 4 + 4 + 1;

  // No last word was written, so even a cut that falls exactly between two records must be
  // reported as cut_short. The longest cut, w.size() - 1, still splits the palette.
  for (std::size_t cut = folder_end; cut < w.size(); ++cut) {
    // What the whole records before the cut make, applied directly.
    screen::reset_for_tests();
    // A record counts as whole when it ends exactly at the cut: one ending at byte 20 is applied
    // for a cut at 20 but not at 19. The ends only grow, so the first one past the cut stops the
    // loop.
    for (std::size_t r = 0; r < records.size() && ends[r] <= cut; ++r) {
      ASSERT_EQ(chain::apply_record(records[r]), 0) << "record " << r;
    }
    const std::string expected = screen_fingerprint();

    // The direct run has just changed the screen. Without this reset, a record that the file
    // failed to apply could go unnoticed.
    screen::reset_for_tests();
    const applied a = apply_file(std::span<const std::uint8_t>(w.bytes()).first(cut));
    ASSERT_EQ(a.error, 0) << "cut at " << cut;
    ASSERT_EQ(a.end, chain::parse_end::cut_short) << "cut at " << cut;
    ASSERT_EQ(screen_fingerprint(), expected) << "cut at " << cut;
  }
}

// One row of the table below. The loop writes the first word and folder before `records` and,
// unless told otherwise, a last word after them. An `error` of 0 marks files that end their run
// early without that being recorded as an error.
struct broken_case {
  const char* name;
  std::function<void(handover_writer&)> records;  // after the first word and the folder
  std::int32_t error;                             // the error the file records
  std::function<void()> check;                    // what the screen shows afterwards
  bool ends_unfinished = false;                   // no last word after the records
};

// Used where the broken record must leave no trace: still text mode, 80 columns and a blank first
// cell.
void expect_start_up_screen() {
  const screen::screen_view s = screen::inspect_screen();
  EXPECT_EQ(s.mode, 0);
  const screen::page_view p = screen::inspect_write_page();
  EXPECT_EQ(p.columns, 80);
  EXPECT_EQ(p.character(1, 1), ' ');
}

void expect_mode(std::int32_t mode) { EXPECT_EQ(screen::inspect_screen().mode, mode); }

// Used where the mode record is good and what follows it must not take hold. The palette check
// matters in cases that add a palette after the fault, since it shows that the records behind the
// fault are not applied either.
void expect_blank_mode_13() {
  expect_mode(13);
  const screen::page_view p = screen::inspect_write_page();
  EXPECT_EQ(p.indices->data[0], 0) << "no pixel loaded";
  EXPECT_EQ(p.foreground, 15u) << "no setting taken";
  EXPECT_EQ(p.palette[1], 0x0000AAu) << "no palette taken";
}

// Filled with a value other than 0, so that loaded pixels can be told from a blank page. The size
// is a parameter because some cases need 63999 bytes instead of 64000.
std::vector<std::uint8_t> mode_13_pixels(std::size_t size) {
  return std::vector<std::uint8_t>(size, 0x2A);
}

TEST_F(BrokenFiles, EachKindOfBrokenFileRestoresWhatItSaysAndRecordsItsError) {
  const auto colours = chain_test::patterned_palette();
  const auto good = settings_for(screen::record_kind_indexed, 320, 200, 8, 8);
  const broken_case cases[] = {
      {"a mode no PC has",
       [&](handover_writer& w) { w.screen_mode(5).palette(colours); }, 5,
       expect_start_up_screen},
      {"a mode above 13", [&](handover_writer& w) { w.screen_mode(14); }, 5,
       expect_start_up_screen},
      {"a font number that names no font",
       [&](handover_writer& w) { w.screen_mode(13).font(99).palette(colours); }, 258,
       expect_blank_mode_13},
      {"a text size the mode cannot show",
       [&](handover_writer& w) { w.screen_mode(0).text_size(81, 25); }, 5,
       expect_start_up_screen},
      {"a new image of a kind that cannot be the screen",
       [&](handover_writer& w) { w.new_image(33, 10, 10); }, 5, expect_start_up_screen},
      {"a new image far larger than a hand-over file could fill",
       [&](handover_writer& w) { w.new_image(32, 30000, 30000); }, 5, expect_start_up_screen},
      {"a new image with no pixels", [&](handover_writer& w) { w.new_image(256, 0, 10); }, 5,
       expect_start_up_screen},
      {"a page the mode lacks",
       [&](handover_writer& w) { w.screen_mode(13).page(1, mode_13_pixels(64000), good); }, 5,
       expect_blank_mode_13},
      {"a page record for a page of another size",
       [&](handover_writer& w) {
         // Only the width in the settings is wrong. The pixels still have the length mode 13
         // needs, so a check of their length alone would let this through.
         auto other = good;
         other.width = 640;
         w.screen_mode(13).page(0, mode_13_pixels(64000), other);
       },
       5, expect_blank_mode_13},
      {"a page record with its cursor outside the page",
       [&](handover_writer& w) {
         // 200 lines make 25 rows of 8, so 26 is the first row outside. The pixels are good, yet
         // none may reach the page: one bad setting refuses the whole record.
         auto off = good;
         off.cursor_row = 26;
         w.screen_mode(13).page(0, mode_13_pixels(64000), off).palette(colours);
       },
       5, expect_blank_mode_13},
      {"page pixels one byte short, the file going on",
       [&](handover_writer& w) { w.screen_mode(13).page(0, mode_13_pixels(63999), good); }, 5,
       expect_blank_mode_13},
      {"page pixels one byte short at the end of the file",
       [&](handover_writer& w) {
         // The same 63999 bytes as in the case above, but with nothing after them. The last byte
         // may simply have been cut off, so this is an unfinished file with error 0, not a bad
         // record with error 5.
         w.screen_mode(13).page(0, mode_13_pixels(63999), good);
       },
       0, expect_blank_mode_13, true},
      {"shown pages the mode lacks",
       [&](handover_writer& w) { w.screen_mode(13).shown_pages(0, 1).palette(colours); }, 5,
       expect_blank_mode_13},
      {"a tag out of order ends the run",
       [&](handover_writer& w) { w.screen_mode(13).font(8).text_size(40, 25).palette(colours); },
       0, expect_blank_mode_13},
      {"a palette after the last word is not read",
       [&](handover_writer& w) { w.screen_mode(13).last_word(0).palette(colours); }, 0,
       expect_blank_mode_13},
  };
  for (const broken_case& c : cases) {
    SCOPED_TRACE(c.name);
    screen::reset_for_tests();
    handover_writer w;
    w.first_word().folder("x");
    c.records(w);
    if (!c.ends_unfinished) w.last_word();
    // Reset only once the file is built, and read before the checks, so that just the run itself
    // is measured.
    chain_test::reset_largest_allocation();
    const applied a = apply_file(w.bytes());
    const std::size_t largest = chain_test::largest_allocation();
    EXPECT_EQ(a.error, c.error);
    // The limit grows with the file, which leaves room for a copy of its contents. The 30000 ×
    // 30000 image would take 3.6 billion bytes and go far past it.
    EXPECT_LT(largest, allocation_ceiling + w.size()) << "allocated " << largest;
    c.check();
  }
}

// A page size announced by the screen far above what the file holds is refused before a byte
// of it is allocated.
TEST_F(BrokenFiles, APageLargerThanTheFileIsNotAllocated) {
  handover_writer w;
  w.first_word().folder("").new_image(32, 2048, 2048);  // 16 MB of pixels announced
  w.page(0, std::vector<std::uint8_t>(64), settings_for(screen::record_kind_rgba32, 2048, 2048,
                                                         32, 16));
  w.last_word();
  chain::handover_reader in(w.bytes());
  in.read_folder();
  // Taken step by step instead of through apply_screen_state. The reader asks page_raw_bytes how
  // long a page's pixels are, so the image has to be applied before the page record is read.
  const auto image = in.next_record(&screen::page_raw_bytes);
  ASSERT_TRUE(image);
  ASSERT_EQ(chain::apply_record(*image), 0);
  // Reset after the image is applied, so that the memory for the image itself is not counted.
  chain_test::reset_largest_allocation();
  EXPECT_FALSE(in.next_record(&screen::page_raw_bytes));
  // A last word does follow, but the rest of the file is shorter than the pixels announced, so the
  // reader sees a file cut short.
  EXPECT_EQ(in.end(), chain::parse_end::cut_short);
  // 64 KiB leaves room for small bookkeeping and is 256 times less than the 16 MB announced.
  EXPECT_LT(chain_test::largest_allocation(), std::size_t{1} << 16);
}

}  // namespace
