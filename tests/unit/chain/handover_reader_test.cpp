// The reader that hands out one record at a time: the page size is asked only when a page
// record is reached, so it can follow what the caller did with the records before.
#include <gtest/gtest.h>

#include <variant>

#include "runtime/chain/handover_reader.h"
#include "tests/unit/chain/handover_writer.h"

namespace {

using chain::handover_reader;
using chain::parse_end;
using chain_test::handover_writer;

TEST(HandoverReader, PageSizeIsAskedWhenThePageIsReachedAndFollowsTheCaller) {
  handover_writer w;
  w.first_word().folder("f").screen_mode(13).page(chain_test::patterned_page(0, 6)).last_word();
  handover_reader in(w.bytes());
  ASSERT_EQ(in.read_folder(), "f");

  std::size_t page_bytes = 0;  // unknown to the reader until the caller has seen the mode
  int asked = 0;
  const chain::page_size_now size = [&](std::int32_t page) -> std::optional<std::size_t> {
    ++asked;
    if (page != 0 || page_bytes == 0) return std::nullopt;
    return page_bytes;
  };
  const auto mode = in.next_record(size);
  ASSERT_TRUE(mode);
  EXPECT_EQ(std::get<chain::screen_mode_choice>(*mode).mode, 13);
  EXPECT_EQ(asked, 0);
  page_bytes = 6;  // the caller applied the mode
  const auto page = in.next_record(size);
  ASSERT_TRUE(page);
  EXPECT_EQ(std::get<chain::page_contents>(*page), chain_test::patterned_page(0, 6));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(in.end(), parse_end::not_yet);
  EXPECT_FALSE(in.next_record(size));
  EXPECT_EQ(in.end(), parse_end::complete);
  EXPECT_FALSE(in.next_record(size)) << "the run stays over";
}

TEST(HandoverReader, RecordsComeOnlyAfterTheFolderAndAnUnknownPageIsNamed) {
  handover_writer w;
  w.first_word().folder("").page(chain_test::patterned_page(3, 4)).last_word();
  handover_reader in(w.bytes());
  const chain::page_size_now none = [](std::int32_t) { return std::optional<std::size_t>(); };
  EXPECT_FALSE(in.next_record(none)) << "no record before the folder";
  EXPECT_EQ(in.end(), parse_end::not_yet);
  ASSERT_EQ(in.read_folder(), "");
  EXPECT_FALSE(in.read_folder()) << "the folder is read once";
  EXPECT_FALSE(in.next_record(none));
  EXPECT_EQ(in.end(), parse_end::unknown_page);
  EXPECT_EQ(in.unknown_page(), 3);
}

}  // namespace
