#pragma once
// Counts heap allocations made by the process (global operator new is replaced).

#include <cstdint>

namespace skv::bench {
uint64_t allocation_count();
// With SKV_ALLOC_TRACE=N set, prints the stacks of the next N allocations (debugging aid).
void arm_allocation_trace();
}  // namespace skv::bench
