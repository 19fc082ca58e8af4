// Memory lock records: ids that only count up, reuse of released records, owned blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "platform/runtime.h"
#include "runtime/core/memory_locks.h"
#include "tests/unit/core/raise_error_double.h"

namespace {

class MemoryLocks : public ::testing::Test {
 protected:
  void SetUp() override {
    core::reset_memory_locks_for_tests();
    core_test::reset_raised();
  }
  void TearDown() override { core::reset_memory_locks_for_tests(); }

  static memory_lock* take() {
    new_memory_lock();
    return current_memory_lock;
  }
};

TEST_F(MemoryLocks, IdsOnlyCountUpAndReleasedRecordsComeBack) {
  memory_lock* a = take();
  memory_lock* b = take();
  EXPECT_NE(a, b);
  EXPECT_GT(a->id, 0u);
  EXPECT_GT(b->id, a->id);
  const std::uint64_t b_id = b->id;

  int marker = 0;
  b->type = memory_lock_image;
  b->owned_block = &marker;
  free_memory_lock(b);
  EXPECT_EQ(b->id, 0u);
  EXPECT_EQ(core::live_memory_locks(), 1u);

  memory_lock* again = take();
  EXPECT_EQ(again, b);                        // the released record, not a new one
  EXPECT_GT(again->id, b_id);                 // with an id never handed out before
  EXPECT_EQ(again->type, memory_lock_image);  // left as the last holder set them
  EXPECT_EQ(again->owned_block, &marker);

  std::uint64_t last = again->id;
  for (int i = 0; i < 50; ++i) {
    memory_lock* l = take();
    EXPECT_GT(l->id, last);
    last = l->id;
    free_memory_lock(l);
  }
  EXPECT_EQ(core::live_memory_locks(), 2u);
}

TEST_F(MemoryLocks, RecordsStayPutWhileThePoolGrows) {
  std::vector<memory_lock*> held;
  for (int i = 0; i < 1000; ++i) {
    memory_lock* l = take();
    l->type = memory_lock_scope;
    held.push_back(l);
  }
  std::set<memory_lock*> distinct(held.begin(), held.end());
  EXPECT_EQ(distinct.size(), held.size());
  std::uint64_t last = 0;
  for (memory_lock* l : held) {
    EXPECT_EQ(l->type, memory_lock_scope);
    EXPECT_GT(l->id, last);
    last = l->id;
  }
  for (memory_lock* l : held) free_memory_lock(l);
  EXPECT_EQ(core::live_memory_locks(), 0u);
}

TEST_F(MemoryLocks, AnOwnedBlockIsFreedWithItsLock) {
  memory_lock* l = take();
  l->type = memory_lock_owned_block;
  l->owned_block = std::malloc(256);  // a leak check would report it if it were kept
  free_memory_lock(l);
  EXPECT_EQ(l->owned_block, nullptr);
  // The next holder of the record cannot free the block a second time.
  memory_lock* again = take();
  ASSERT_EQ(again, l);
  free_memory_lock(again);
}

TEST_F(MemoryLocks, NoRecordRaises257) {
  memory_lock* a = take();
  core::reset_memory_locks_for_tests(true);
  EXPECT_THROW(new_memory_lock(), core_test::raised_error);
  EXPECT_EQ(core_test::last_raised(), 257);
  EXPECT_EQ(current_memory_lock, nullptr);
  (void)a;
}

using MemoryLocksDeathTest = MemoryLocks;

TEST_F(MemoryLocksDeathTest, ASecondReleaseAborts) {
  memory_lock* l = take();
  free_memory_lock(l);
  EXPECT_DEATH(free_memory_lock(l), "released twice");
  memory_lock stranger{};
  stranger.id = 1;
  EXPECT_DEATH(free_memory_lock(&stranger), "not a record");
}

}  // namespace
