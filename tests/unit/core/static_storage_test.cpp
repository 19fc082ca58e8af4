// The static pool: rounding, alignment, moving to a new block and the error when none comes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/runtime.h"
#include "runtime/core/static_storage.h"
#include "tests/unit/core/raise_error_double.h"

namespace {

bool aligned8(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 8 == 0; }

class StaticStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 64-byte block is small enough for a test to fill it exactly or overrun it with a few
    // requests.
    core::reset_static_storage_for_tests(64);
    core_test::reset_raised();
  }
  void TearDown() override { core::reset_static_storage_for_tests(64 * 1024); }
};

// This uses TEST and not TEST_F, so the fixture's reset does not run before the value is read.
TEST(StaticStorageAtStart, ConventionalStackStartsAtTheSegmentTop) {
  EXPECT_EQ(conventional_stack_position, 65536u);
}

TEST_F(StaticStorage, SizesAreRoundedUpToEightAndAligned) {
  struct step {
    std::uint32_t size;
    std::ptrdiff_t advance;
  };
  // Each advance is the size rounded up to a multiple of 8, so 9 takes 16. Size 0 takes no room:
  // it returns the current position, and the following request for 15 gets the same address.
  const step steps[] = {{4, 8}, {1, 8}, {8, 8}, {9, 16}, {0, 0}, {15, 16}};
  // After a reset the block is obtained by the first allocation, so block start and position are
  // read after this call.
  auto* first = static_cast<unsigned char*>(allocate_static_storage(4));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, core::static_block_start());
  EXPECT_EQ(static_storage_position, first + 8);
  unsigned char* expected = first + 8;
  for (const step& s : steps) {
    auto* p = static_cast<unsigned char*>(allocate_static_storage(s.size));
    EXPECT_EQ(p, expected) << "size " << s.size;
    EXPECT_TRUE(aligned8(p));
    expected += s.advance;
    EXPECT_EQ(static_storage_position, expected);
  }
  EXPECT_EQ(core::static_block_start(), first);  // 8+8+8+8+16+0+16 = 64: still the first block
}

TEST_F(StaticStorage, ANewLargerBlockWhenTheRestIsTooSmallAndTheOldStays) {
  auto* a = static_cast<unsigned char*>(allocate_static_storage(40));
  std::memset(a, 0x5A, 40);
  unsigned char* old_start = core::static_block_start();
  unsigned char* old_end = core::static_block_end();
  ASSERT_EQ(old_end - old_start, 64);

  auto* exact = static_cast<unsigned char*>(allocate_static_storage(24));  // fits exactly
  EXPECT_EQ(exact, a + 40);
  // A block filled to its last byte stays current, with the position one past its end. The move
  // happens at the next request that needs room.
  EXPECT_EQ(static_storage_position, old_end);
  std::memset(exact, 0x3C, 24);

  // 40 + 24 bytes have used up the 64, and 100 rounds up to 104, so this request needs a new block
  // and starts at its beginning.
  auto* b = static_cast<unsigned char*>(allocate_static_storage(100));
  EXPECT_EQ(b, core::static_block_start());
  EXPECT_NE(core::static_block_start(), old_start);
  EXPECT_TRUE(aligned8(b));
  EXPECT_GT(core::static_block_end() - core::static_block_start(), old_end - old_start);
  EXPECT_GE(core::static_block_end() - b, 104);
  EXPECT_EQ(static_storage_position, b + 104);
  // Writing the full rounded size shows that all 104 bytes are usable, not just the 100 asked for.
  std::memset(b, 0, 104);

  // Pointers handed out earlier must outlive the move, so the old block is neither reused nor
  // released when a new one takes over.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(a[i], 0x5A);  // the old block is intact
  for (int i = 0; i < 24; ++i) ASSERT_EQ(exact[i], 0x3C);

  // A request larger than twice the block still gets a block of its own size.
  auto* big = static_cast<unsigned char*>(allocate_static_storage(5000));
  EXPECT_EQ(big, core::static_block_start());
  EXPECT_GE(core::static_block_end() - big, 5000);
}

TEST_F(StaticStorage, AFrameMayGiveStorageBack) {
  unsigned char* saved = nullptr;
  allocate_static_storage(8);
  // The position is saved after an allocation, so it points into a live block. Giving storage back
  // by assignment works here because 8 + 16 bytes stay within the same 64-byte block.
  saved = static_storage_position;
  void* used = allocate_static_storage(16);
  static_storage_position = saved;  // what a procedure frame does on return
  EXPECT_EQ(allocate_static_storage(16), used);
}

TEST_F(StaticStorage, NoBlockRaises504) {
  core::fail_static_blocks_for_tests(true);
  EXPECT_THROW(allocate_static_storage(4), core_test::raised_error);
  EXPECT_EQ(core_test::last_raised(), 504);
  // A failed first request leaves the pool without a position, as it was before the call.
  EXPECT_EQ(static_storage_position, nullptr);
}

// The two requests of 32 fill the 64-byte block, so the failure switch has no effect until the
// request for 8 needs a second block. That failure must leave position, block and contents
// unchanged, or storage already handed out would be lost.
TEST_F(StaticStorage, NoSecondBlockRaises504AndKeepsTheFirst) {
  auto* a = static_cast<unsigned char*>(allocate_static_storage(32));
  std::memset(a, 0x77, 32);
  unsigned char* position = static_storage_position;
  core::fail_static_blocks_for_tests(true);
  EXPECT_EQ(allocate_static_storage(32), position);  // still fits: no block needed
  position = static_storage_position;
  EXPECT_THROW(allocate_static_storage(8), core_test::raised_error);
  EXPECT_EQ(core_test::last_raised(), 504);
  EXPECT_EQ(static_storage_position, position);
  EXPECT_EQ(core::static_block_start(), a);
  for (int i = 0; i < 32; ++i) ASSERT_EQ(a[i], 0x77);
}

}  // namespace
