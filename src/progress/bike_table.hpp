#pragma once
// The five bikes: what each costs and the full health a race gives it.

#include <cstdint>

#include "common/saved_store.hpp"
#include "progress/saved_keys.hpp"

namespace skv::bikes {

inline constexpr int count = 5;

// Price of the bike at an index (0 for the first, which is always owned).
constexpr int price(int index) {
    switch (index) {
        case 0:
            return 0;
        case 1:
            return 8500;
        case 2:
            return 19500;
        case 3:
            return 32500;
        default:
            return 50000;
    }
}

// The full health stored for a bike index when it is chosen: 8 for index 2, 10 for index 4,
// else 6.
constexpr int full_health(int index) {
    return index == 2 ? 8 : index == 4 ? 10 : 6;
}

// The full health of the chosen bike, from its saved "Health": 10 and 8 stand, anything
// else is 6.
inline int saved_full_health(const SavedStore& store) {
    int32_t saved = keys::read_int(store, keys::Health);
    return saved == 10 ? 10 : saved == 8 ? 8 : 6;
}

}  // namespace skv::bikes
