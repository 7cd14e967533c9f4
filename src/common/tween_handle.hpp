#pragma once

#include <cstdint>

namespace skv {

// Names a tween of the world's tween manager; reads as dead once the tween is killed.
struct TweenHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
    bool operator==(const TweenHandle&) const = default;
};

}  // namespace skv
