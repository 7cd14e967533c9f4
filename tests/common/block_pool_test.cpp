#include "common/block_pool.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace skv {
namespace {

TEST(BlockPool, BlocksOfEverySizeHoldTheirBytesAndComeBackForTheirSize) {
    // Sizes at and around the grain, up to past the largest pooled size.
    const std::size_t sizes[] = {1, 15, 16, 17, 100, 1023, 1024, 1025, 5000};
    std::vector<void*> blocks;
    for (std::size_t n : sizes) {
        void* p = BlockPool::allocate(n);
        std::memset(p, 0xab, n);
        blocks.push_back(p);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
        for (std::size_t k = 0; k < sizes[i]; ++k) ASSERT_EQ(bytes[k], 0xab) << sizes[i];
    }
    const std::size_t spare = BlockPool::spare_blocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) BlockPool::deallocate(blocks[i], sizes[i]);
    if (!BlockPool::pooled()) GTEST_SKIP() << "no pooling under AddressSanitizer";
    EXPECT_EQ(BlockPool::spare_blocks(), spare + 7) << "the two large blocks are not kept";
    // 15, 16 and 17 bytes share a size, 1 and 100 bytes have others: a request of 20 gets
    // the block of 17 bytes, given back last of its size.
    void* again = BlockPool::allocate(20);
    EXPECT_EQ(again, blocks[3]);
    BlockPool::deallocate(again, 20);
}

TEST(BlockPool, TokensAndBlocksGivenBackOnAnotherThreadAreFreedCleanly) {
    // A life token made here and dropped on a thread that then ends (its lists go with it).
    std::weak_ptr<const char> watch;
    std::shared_ptr<const char> token =
        std::allocate_shared<const char>(PoolAllocator<char>(), char(0));
    watch = token;
    std::thread t([moved = std::move(token)]() mutable { moved.reset(); });
    t.join();
    EXPECT_TRUE(watch.expired());
    watch.reset();  // the control block goes back to this thread's lists
    void* p = nullptr;
    std::thread u([&p] { p = BlockPool::allocate(48); });
    u.join();
    BlockPool::deallocate(p, 48);
}

}  // namespace
}  // namespace skv
