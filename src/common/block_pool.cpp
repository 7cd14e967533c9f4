#include "common/block_pool.hpp"

#include <new>

namespace skv {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// A class holds the sizes that the system allocator serves from chunks of one size (16-byte
// steps, 8 bytes of each chunk its own), and its blocks are requested at the largest of them:
// so they come from, and go back to, the chunks the requests would have had.
constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kGrain + 1;

struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    FreeBlock* head[kClasses] = {};
    std::size_t count[kClasses] = {};
    ~FreeLists();
};

// Set once this thread's lists are gone (during thread exit): blocks given back later go
// straight to the system allocator.
thread_local bool t_lists_gone = false;
thread_local FreeLists t_lists;

FreeLists::~FreeLists() {
    for (FreeBlock*& h : head)
        while (h) {
            FreeBlock* next = h->next;
            ::operator delete(h);
            h = next;
        }
    t_lists_gone = true;
}

std::size_t size_class(std::size_t bytes) {
    return (bytes + 7) / BlockPool::kGrain;
}

std::size_t block_bytes(std::size_t size_class) {
    return size_class * BlockPool::kGrain + 8;
}

}  // namespace

bool BlockPool::pooled() {
    return kPooled;
}

void* BlockPool::allocate(std::size_t bytes) {
    if (!kPooled || bytes > kLargest || t_lists_gone) return ::operator new(bytes);
    const std::size_t c = size_class(bytes);
    FreeLists& l = t_lists;
    if (FreeBlock* b = l.head[c]) {
        l.head[c] = b->next;
        --l.count[c];
        return b;
    }
    return ::operator new(block_bytes(c));
}

void BlockPool::deallocate(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (!kPooled || bytes > kLargest || t_lists_gone) {
        ::operator delete(p);
        return;
    }
    const std::size_t c = size_class(bytes);
    FreeLists& l = t_lists;
    if (l.count[c] >= kKeep) {
        ::operator delete(p);
        return;
    }
    l.head[c] = new (p) FreeBlock{l.head[c]};
    ++l.count[c];
}

std::size_t BlockPool::spare_blocks() {
    if (t_lists_gone) return 0;
    std::size_t n = 0;
    for (std::size_t c : t_lists.count) n += c;
    return n;
}

}  // namespace skv
