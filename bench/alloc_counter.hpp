#pragma once
// Counts heap allocations made by the process (global operator new is replaced).

#include <cstdint>

namespace skv::bench {
uint64_t allocation_count();
}
