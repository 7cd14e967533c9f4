#pragma once
// How many clips each in-race source has started in this run, for the run's summary.

#include <array>
#include <string_view>

namespace skv {

struct SoundCounts {
    static constexpr std::array<std::string_view, 4> kSources = {"engine", "action", "game_play",
                                                                 "pickup"};
    std::array<int, 4> played{};
};

}  // namespace skv
