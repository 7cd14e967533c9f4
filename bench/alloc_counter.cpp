/*
 * Routes the global new and delete operators through malloc and free, and tallies calls to new in
 * one atomic counter. The throwing forms share counted_alloc, which counts, may print a stack,
 * then allocates; the nothrow forms count without tracing. The tally is never reset, so callers
 * read it before and after a stretch and subtract. Memory taken by calling malloc directly does
 * not show in it.
 */
#include "alloc_counter.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<int> g_trace_left{0};

void trace() {
    // SKV_ALLOC_TRACE: print the stacks of the first allocations counted after arming.
    if (g_trace_left.load(std::memory_order_relaxed) <= 0) return;
    g_trace_left.fetch_sub(1);
    // With the count at 0, an allocation made inside backtrace returns at the check above instead
    // of recursing.
    int saved = g_trace_left.exchange(0);  // backtrace itself may allocate
    void* frames[24];
    int n = backtrace(frames, 24);
    backtrace_symbols_fd(frames, n, 2);
    static const char sep[] = "----\n";
    (void)!write(2, sep, sizeof sep - 1);
    g_trace_left.store(saved);
}

void* counted_alloc(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    trace();
    // malloc(0) may return null, which would be taken for a failure and throw.
    if (n == 0) n = 1;
    if (void* p = std::malloc(n)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace skv::bench {
uint64_t allocation_count() {
    return g_allocations.load(std::memory_order_relaxed);
}
void arm_allocation_trace() {
    if (const char* v = std::getenv("SKV_ALLOC_TRACE")) g_trace_left.store(std::atoi(v));
}
}  // namespace skv::bench

void* operator new(std::size_t n) {
    return counted_alloc(n);
}
void* operator new[](std::size_t n) {
    return counted_alloc(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
