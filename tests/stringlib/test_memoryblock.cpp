/*
 * Checks how a growable block of bytes turns a requested size into an allocation: the size is
 * rounded up to whole granules, and the bytes stay where they are while the number of granules is
 * the same. Each test builds its own block, resizes or appends, and reads back pointer, size and
 * allocation. A pointer taken earlier may be stale after a resize that changes the granule count,
 * so go on with the returned one.
 */
#include "stringlib/MemoryBlock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qm {
namespace {

TEST(MemoryBlock, ZeroSizeStillHoldsOneGranule)
{
    MemoryBlock block(0, 0);
    EXPECT_EQ(block.granularity(), 1u);
    EXPECT_EQ(block.allocationSize(), 1u);
    EXPECT_NE(block.data(), nullptr);
    // Null here is no sign of failure: a size of 0 gives no pointer, yet the one granule stays
    // allocated.
    EXPECT_EQ(block.Resize(0), nullptr);
    EXPECT_EQ(block.allocationSize(), 1u);
    EXPECT_EQ(block.size(), 0u);
}

TEST(MemoryBlock, ReallocatesOnlyWhenTheNumberOfGranulesChanges)
{
    MemoryBlock block(1, 512);
    char* first = block.data();
    ASSERT_NE(first, nullptr);
    first[0] = 'q';
    for (std::size_t size : {1u, 100u, 511u, 512u, 7u}) {
        EXPECT_EQ(block.Resize(size), first) << size;
        EXPECT_EQ(block.allocationSize(), 512u) << size;
    }
    char* grown = block.Resize(513);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(block.allocationSize(), 1024u);
    EXPECT_EQ(block.size(), 513u);
    EXPECT_EQ(grown[0], 'q');  // contents survive the move
    // 513 - 1000 would be negative, so the size stops at 0 and the allocation falls from two
    // granules to one.
    EXPECT_EQ(block.Grow(-1000), nullptr);
    EXPECT_EQ(block.size(), 0u);
    EXPECT_EQ(block.allocationSize(), 512u);
}

TEST(MemoryBlock, AppendTextKeepsEveryTerminator)
{
    MemoryBlock block;
    char* one = block.AppendText("ab");
    ASSERT_NE(one, nullptr);
    char* two = block.AppendText("cd");
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(block.size(), 6u);
    EXPECT_EQ(two, block.data() + 3);
    EXPECT_EQ(std::memcmp(block.data(), "ab\0cd\0", 6), 0);

    // Bytes copied from the block itself are found again after it moves.
    char* again = block.AppendBytes(block.data(), 3);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::memcmp(block.data(), "ab\0cd\0ab\0", 9), 0);
}

TEST(MemoryBlock, FailedResizeGivesNullAndWritesNothing)
{
    MemoryBlock block(4, 1);
    std::memcpy(block.data(), "abcd", 4);
    EXPECT_EQ(block.Resize(kMaxAllocation + 1), nullptr);
    EXPECT_EQ(block.data(), nullptr);
    EXPECT_EQ(block.AppendBytes("x", kMaxAllocation + 1), nullptr);

    // The old contents stay allocated and come back with the next resize.
    char* back = block.Resize(4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::memcmp(back, "abcd", 4), 0);
}

}  // namespace
}  // namespace qm
