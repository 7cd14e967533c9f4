#pragma once
// Recycles small blocks of memory: a block given back goes to a free list of its size and
// serves the next request of that size, so that frames which make and drop objects (template
// copies, their handles' life tokens) stop reaching the system allocator once warm.
//
// The lists belong to the thread; a block may be given back on another thread than the one
// it came from. Under AddressSanitizer every request goes to the system allocator, so that
// a use after free is still caught.

#include <cstddef>
#include <memory>

namespace skv {

class BlockPool {
  public:
    static constexpr std::size_t kGrain = 16;      // block sizes step by this
    static constexpr std::size_t kLargest = 1024;  // larger requests bypass the lists
    static constexpr std::size_t kKeep = 256;      // free blocks kept per size at most

    // False under AddressSanitizer, where the lists are left out.
    static bool pooled();
    static void* allocate(std::size_t bytes);
    static void deallocate(void* p, std::size_t bytes) noexcept;
    // Free blocks this thread keeps (tests).
    static std::size_t spare_blocks();
};

// An allocator for standard containers and shared pointers that draws from the BlockPool.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::deallocate(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace skv
