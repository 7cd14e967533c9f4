#pragma once
// The prize wheel's pointer: finds the prize marker nearest to it and adds that prize to the
// saved store at once.

#include <string_view>
#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class daily_deals_wins : public Component {
  public:
    struct Prize {
        std::string_view key;
        int amount;
    };
    static constexpr int kMarkers = 8;
    // The prize of a marker index; an index outside 0 to 7 gives none (amount 0).
    static Prize prize(int index);
    // A short text of a marker's prize ("+500 cash"), shown while no typewriter takes it.
    static std::string_view prize_label(int index);

    std::vector<Handle<GameObject>> objs;  // the eight markers, children of the wheel
    Handle<GameObject> win_text;           // carries the prize text

    void find_out_daily_deal_wins();
    // The index of the marker nearest to the pointer (0 when none is nearer than 1000).
    int nearest_marker() const;

    OpTable ops() const override;
};

}  // namespace skv
