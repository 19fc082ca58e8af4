/*
 * Builds hand-over files in memory with the writer, runs them through parse_handover and compares
 * the folder, the records and the reason the parse ended. A page record does not carry its own
 * size, so each parse also gets a query that answers for a page number and the records read so
 * far. The tests cover the limits of the folder length, the order of tags, page sizes that are
 * unknown or huge, and files cut at every byte. What was read whole before the end is expected to
 * survive, whatever ended the parse.
 */
#include <gtest/gtest.h>

#include <limits>

#include "runtime/chain/handover_parser.h"
#include "tests/unit/chain/handover_writer.h"

namespace {

using chain::handover;
using chain::parse_end;
using chain::parse_handover;
using chain::screen_records;
using chain_test::handover_writer;

constexpr std::size_t text_page_bytes = 4000;

// A screen with one page, 4000 bytes as an 80×25 text page has, whatever came before.
std::optional<std::size_t> page_zero_only(std::int32_t page, const screen_records&) {
  // Any page but 0 has no known size, which ends a run with unknown_page.
  return page == 0 ? std::optional<std::size_t>(text_page_bytes) : std::nullopt;
}

handover parse(const handover_writer& w) { return parse_handover(w.bytes(), page_zero_only); }

// Records with only what `set` gives them.
template <typename Set>
screen_records records_with(Set set) {
  screen_records r;
  set(r);
  return r;
}

// Not even the first word is there, so the end is cut_short and not complete, and the folder stays
// unset, which differs from an empty folder.
TEST(HandoverParser, EmptyFileRestoresNothing) {
  const handover h = parse_handover({}, page_zero_only);
  EXPECT_FALSE(h.folder);
  EXPECT_TRUE(h.records.empty());
  EXPECT_EQ(h.end, parse_end::cut_short);
}

// A valid length is 0 to 4095. The word is signed, so -1 and the smallest value have to fail as
// negatives and not turn into huge sizes.
TEST(HandoverParser, FolderLengthIsCheckedBeforeTheFolderIsRead) {
  struct row {
    std::int32_t length;
    bool folder_read;
  };
  for (const row r : {row{-1, false}, row{0, true}, row{1, true}, row{4095, true},
                      row{4096, false}, row{std::numeric_limits<std::int32_t>::min(), false},
                      row{std::numeric_limits<std::int32_t>::max(), false}}) {
    SCOPED_TRACE(r.length);
    handover_writer w;
    // The length goes out as a bare word, not through folder(), so that it can disagree with the
    // bytes that follow.
    w.first_word().signed_word(r.length);
    // Enough bytes for the announced folder when it is a valid length, then a record.
    const std::string path(r.folder_read ? std::size_t(r.length) : 8, 'd');
    w.raw(path).font(3).last_word();
    const handover h = parse(w);
    if (r.folder_read) {
      ASSERT_TRUE(h.folder);
      EXPECT_EQ(*h.folder, path);
      EXPECT_EQ(h.records.font, 3);
      EXPECT_EQ(h.end, parse_end::complete);
    } else {
      EXPECT_FALSE(h.folder);
      EXPECT_TRUE(h.records.empty()) << "nothing after a bad folder length counts";
      EXPECT_EQ(h.end, parse_end::bad_folder_length);
    }
  }
}

// The explicit 11 counts the NUL and the z after it, which a plain literal would lose. The odd
// first word shows that its value does not affect the result.
TEST(HandoverParser, FolderKeepsEveryByte) {
  const std::string path("/tmp/a b\xE9\0z", 11);
  handover_writer w;
  w.first_word(0xDEADBEEF).folder(path).last_word();
  const handover h = parse(w);
  ASSERT_TRUE(h.folder);
  EXPECT_EQ(*h.folder, path);
}

// Follows the full order of a run. The same page appears twice and is kept twice, the spare word
// after the palette does not reach the colours, and 77 is no tag, so it ends the run as complete.
TEST(HandoverParser, EveryRecordInItsOrder) {
  const auto page0 = chain_test::patterned_page(0, text_page_bytes);
  const auto colours = chain_test::patterned_palette();
  handover_writer w;
  w.first_word().folder("dir").screen_mode(0).text_size(80, 50).new_image(32, 640, -3).font(14);
  w.page(page0).page(page0).shown_pages(1, 2).palette(colours, 0xFFFFFFFF).last_word(77);
  // The size record changes the screen: this query knows what page 0 then holds.
  const chain::page_size_query page_zero = [](std::int32_t page, const screen_records&) {
    return page == 0 ? std::optional<std::size_t>(text_page_bytes) : std::nullopt;
  };
  const handover h = parse_handover(w.bytes(), page_zero);

  EXPECT_EQ(h.end, parse_end::complete);
  EXPECT_EQ(h.folder, "dir");
  EXPECT_EQ(h.records.screen_mode, 0);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(h.records.size, (chain::text_size{80, 50}));
  EXPECT_EQ(h.records.image, (chain::new_image{32, 640, -3}));
  EXPECT_EQ(h.records.font, 14);
  ASSERT_EQ(h.records.pages.size(), 2u);
  EXPECT_EQ(h.records.pages[0], page0);
  EXPECT_EQ(h.records.pages[1], page0);
  EXPECT_EQ(h.records.pages_shown, (chain::shown_pages{1, 2}));
  EXPECT_EQ(h.records.palette, colours);
}

// Every record but the mode is optional before the next, so these can each stand directly after
// the folder. The text size has no row, as it counts only right after a mode.
TEST(HandoverParser, EachRecordAlone) {
  const auto page0 = chain_test::patterned_page(0, text_page_bytes);
  struct row {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the page row builds its
    // page again, while the expected side can use page0.
    void (*write)(handover_writer&);
    screen_records expected;
  };
  const row rows[] = {
      {"mode", [](handover_writer& w) { w.screen_mode(13); }, records_with([](screen_records& r) { r.screen_mode = 13; })},
      {"image", [](handover_writer& w) { w.new_image(2, 5, 6); }, records_with([](screen_records& r) { r.image = chain::new_image{2, 5, 6}; })},
      {"font", [](handover_writer& w) { w.font(40); }, records_with([](screen_records& r) { r.font = 40; })},
      {"page",
       [](handover_writer& w) { w.page(chain_test::patterned_page(0, text_page_bytes)); },
       records_with([&](screen_records& r) { r.pages = {page0}; })},
      {"shown pages", [](handover_writer& w) { w.shown_pages(0, 1); },
       records_with([](screen_records& r) { r.pages_shown = chain::shown_pages{0, 1}; })},
      {"palette", [](handover_writer& w) { w.palette(chain_test::patterned_palette()); },
       records_with([](screen_records& r) { r.palette = chain_test::patterned_palette(); })},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    handover_writer w;
    w.first_word().folder("");
    r.write(w);
    w.last_word();
    const handover h = parse(w);
    EXPECT_EQ(h.end, parse_end::complete);
    EXPECT_EQ(h.records, r.expected);
  }
}

// Tags have to rise, and a repeated tag ends the run just as a lower one does. 258 is the special
// case: it counts only directly after 256, so 256, 258, 257, 259 keeps four records, while 256,
// 257, 258 stops after two.
TEST(HandoverParser, RunEndsAtTheFirstTagOutOfOrder) {
  struct row {
    const char* name;
    std::vector<std::uint32_t> tags;  // each followed by zero values of its own width
    std::size_t kept;                 // how many records count
  };
  const row rows[] = {
      {"257 before 256", {257, 256}, 1},
      {"261 before 259", {261, 259}, 1},
      {"256 twice", {256, 256}, 1},
      {"262 twice", {262, 262}, 1},
      {"259 twice", {259, 259}, 1},
      {"258 first", {258}, 0},
      {"258 after 257", {256, 257, 258}, 2},
      {"258 after 258", {256, 258, 258}, 2},
      {"258 right after 256", {256, 258, 257, 259}, 4},
      {"not a tag", {256, 263}, 1},
      {"zero", {0, 256}, 0},
      {"below the tags", {255}, 0},
  };
  auto values_of = [](std::uint32_t tag) -> std::size_t {
    switch (tag) {
      case 256: case 259: return 1;
      case 258: case 261: return 2;
      case 257: return 3;
      case 262: return 257;
      // Words that are no tags, such as 0, 255 and 263, carry no values.
      default: return 0;
    }
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    handover_writer w;
    w.first_word().folder("x");
    for (std::uint32_t tag : r.tags) {
      w.word(tag);
      // The number of value words has to match the tag's width, or the parser would take a value
      // for the next tag, or a tag for a value.
      for (std::size_t i = 0; i < values_of(tag); ++i) w.word(1);
    }
    // A record after the ending tag that must not be read.
    w.font(99).last_word();
    const handover h = parse(w);
    EXPECT_EQ(h.end, parse_end::complete);
    EXPECT_EQ(h.folder, "x");
    const screen_records& got = h.records;
    // Pages are left out of the count because no row writes a page record.
    const std::size_t count = std::size_t(got.screen_mode.has_value()) + got.size.has_value() +
                              got.image.has_value() + got.font.has_value() +
                              got.pages_shown.has_value() + got.palette.has_value();
    EXPECT_EQ(count, r.kept);
    // An empty font also differs from 99, so this holds for the rows that keep no font.
    EXPECT_NE(got.font, 99);
  }
}

// Page records may repeat and need not rise by page number: 2, 0, 1 come back in that order. The
// page written after the shown pages is out of order, so it ends the run and is not kept.
TEST(HandoverParser, PageRecordsRepeatInFileOrder) {
  std::vector<chain::page_contents> pages;
  // The sizes are 12, 10 and 11 bytes, so asking for the wrong page's size would shift everything
  // read after it.
  for (std::int32_t p : {2, 0, 1}) pages.push_back(chain_test::patterned_page(p, 10 + p));
  const chain::page_size_query three_pages =
      [](std::int32_t page, const screen_records&) -> std::optional<std::size_t> {
    if (page < 0 || page > 2) return std::nullopt;
    return 10 + std::size_t(page);
  };
  handover_writer w;
  w.first_word().folder("");
  for (const auto& p : pages) w.page(p);
  w.shown_pages(2, 0).page(pages[0]).last_word();
  const handover h = parse_handover(w.bytes(), three_pages);
  EXPECT_EQ(h.records.pages, pages);
  EXPECT_EQ(h.records.pages_shown, (chain::shown_pages{2, 0}));
  EXPECT_EQ(h.end, parse_end::complete);
}

// Without a size the parser cannot tell where the page ends, so the shown pages behind it are lost
// too, while the folder and font before it stay.
TEST(HandoverParser, PageOfUnknownSizeEndsTheRun) {
  handover_writer w;
  w.first_word().folder("f").font(1).page(chain_test::patterned_page(1, 8)).shown_pages(0, 0);
  w.last_word();
  const handover h = parse(w);
  EXPECT_EQ(h.end, parse_end::unknown_page);
  EXPECT_EQ(h.folder, "f");
  EXPECT_EQ(h.records.font, 1);
  EXPECT_TRUE(h.records.pages.empty());
  EXPECT_FALSE(h.records.pages_shown);
}

TEST(HandoverParser, QuerySeesTheRecordsBeforeThePage) {
  std::vector<screen_records> seen;
  const chain::page_size_query by_mode = [&](std::int32_t,
                                             const screen_records& before) -> std::optional<std::size_t> {
    // Stores a copy, so the first entry still shows no pages after the parser has added one.
    seen.push_back(before);
    return before.screen_mode == 7 ? std::optional<std::size_t>(3) : std::nullopt;
  };
  handover_writer w;
  w.first_word().folder("").screen_mode(7).font(9).page(chain_test::patterned_page(0, 3));
  w.page(chain_test::patterned_page(1, 3)).last_word();
  const handover h = parse_handover(w.bytes(), by_mode);
  // One question for each page record: the first sees mode and font only, the second also sees the
  // page just read.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].font, 9);
  EXPECT_TRUE(seen[0].pages.empty());
  EXPECT_EQ(seen[1].pages.size(), 1u);
  EXPECT_EQ(h.records.pages.size(), 2u);
}

// The first two sizes wrap when page_record_size is added, the second to exactly 0, so comparing
// the sum with the bytes left would let them through. The third does not wrap but is far more than
// the file holds. All have to end as cut_short before any buffer of that size is made.
TEST(HandoverParser, HugeAnnouncedPageIsRefusedWithoutAllocating) {
  for (std::size_t size : {std::numeric_limits<std::size_t>::max(),
                           std::numeric_limits<std::size_t>::max() - chain::page_record_size + 1,
                           std::size_t{1} << 40}) {
    SCOPED_TRACE(size);
    const chain::page_size_query huge = [size](std::int32_t, const screen_records&) {
      return std::optional<std::size_t>(size);
    };
    handover_writer w;
    w.first_word().folder("").font(2).page(chain_test::patterned_page(0, 16)).last_word();
    const handover h = parse_handover(w.bytes(), huge);
    EXPECT_EQ(h.end, parse_end::cut_short);
    EXPECT_EQ(h.records.font, 2);
    EXPECT_TRUE(h.records.pages.empty());
  }
}

// Cutting the file anywhere keeps exactly the parts that lie whole before the cut.
TEST(HandoverParser, FileCutAnywhereKeepsOnlyWholeParts) {
  // What a parse should give once the file reaches this offset: the folder and all records up to
  // and including this part.
  struct part {
    std::size_t end;  // offset just past the part
    std::optional<std::string> folder;
    screen_records records;
  };
  const auto page0 = chain_test::patterned_page(0, text_page_bytes);
  const auto colours = chain_test::patterned_palette();
  handover_writer w;
  std::vector<part> parts;
  screen_records so_far;
  w.first_word().folder("the/folder");
  parts.push_back({w.size(), "the/folder", so_far});
  // The offset is taken after the write and the records after the update, so each entry describes
  // the file with the new part whole. so_far keeps growing, and each entry holds its own copy.
  auto add = [&](auto write, auto update) {
    write();
    update(so_far);
    parts.push_back({w.size(), "the/folder", so_far});
  };
  add([&] { w.screen_mode(0); }, [](screen_records& r) { r.screen_mode = 0; });
  add([&] { w.text_size(40, 25); }, [](screen_records& r) { r.size = chain::text_size{40, 25}; });
  add([&] { w.new_image(1, 2, 3); }, [](screen_records& r) { r.image = chain::new_image{1, 2, 3}; });
  add([&] { w.font(8); }, [](screen_records& r) { r.font = 8; });
  // The page's size comes from a query that knows this screen.
  add([&] { w.page(page0); }, [&](screen_records& r) { r.pages.push_back(page0); });
  add([&] { w.shown_pages(0, 0); }, [](screen_records& r) { r.pages_shown = chain::shown_pages{}; });
  add([&] { w.palette(colours); }, [&](screen_records& r) { r.palette = colours; });
  w.last_word();
  const std::size_t whole = w.size();
  const chain::page_size_query page_zero = [](std::int32_t page, const screen_records&) {
    return page == 0 ? std::optional<std::size_t>(text_page_bytes) : std::nullopt;
  };

  const std::span<const std::uint8_t> all(w.bytes());
  // The first word, the length and the 10 bytes of the folder make 18 bytes, so cuts 0 to 17 give
  // nothing. The mode adds 8, so cuts 18 to 25 give the folder alone, and 26 is the first to give
  // the mode.
  for (std::size_t cut = 0; cut <= whole; ++cut) {
    const handover h = parse_handover(all.first(cut), page_zero);
    const part* expected = nullptr;
    for (const part& p : parts) {
      // Offsets rise through the list, so the last match is the longest whole prefix.
      if (p.end <= cut) expected = &p;
    }
    // Only the full file is complete. Cut just after the palette, all records are there, but the
    // word that ends the run is missing. The checks are ASSERTs so that one fault does not repeat
    // for thousands of cuts.
    if (cut == whole) {
      ASSERT_EQ(h.end, parse_end::complete);
    } else {
      ASSERT_EQ(h.end, parse_end::cut_short) << "cut at " << cut;
    }
    if (expected == nullptr) {
      ASSERT_FALSE(h.folder) << "cut at " << cut;
      ASSERT_TRUE(h.records.empty()) << "cut at " << cut;
    } else {
      ASSERT_EQ(h.folder, expected->folder) << "cut at " << cut;
      ASSERT_EQ(h.records, expected->records) << "cut at " << cut;
    }
  }
}

// The zero word ends the run, so the well-formed font record behind it must not replace the 5.
TEST(HandoverParser, BytesAfterTheEndingWordAreIgnored) {
  handover_writer w;
  w.first_word().folder("a").font(5).last_word(0).font(6).raw("junk");
  const handover h = parse(w);
  EXPECT_EQ(h.end, parse_end::complete);
  EXPECT_EQ(h.records.font, 5);
}

// The bytes are spelled out by hand, so a wrong byte order shared by writer and parser could not
// cancel out. 00 01 00 00 reads as 256, the mode's tag, and the value has its top bit set, which
// must survive as a negative number.
TEST(HandoverParser, WordsAreLittleEndian) {
  handover_writer w;
  // The literal is split because \x00 followed by "ab" would be read as one long hex escape. The
  // explicit 6 keeps the NUL bytes.
  w.first_word().raw(std::string("\x02\x00\x00\x00" "ab", 6));
  w.raw(std::string("\x00\x01\x00\x00" "\x04\x03\x02\x81", 8)).last_word();
  const handover h = parse(w);
  EXPECT_EQ(h.folder, "ab");
  EXPECT_EQ(h.records.screen_mode, std::int32_t(0x81020304u));
}

}  // namespace
