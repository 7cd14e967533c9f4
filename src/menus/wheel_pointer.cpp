/*
 * Awards the prize of the marker closest to the pointer: the index from nearest_marker selects the
 * message to show and the amount to add to the store, then the win sound plays and an event is
 * recorded. A marker's place in objs is what ties it to its prize.
 */
#include "menus/wheel_pointer.hpp"

#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "menus/menu_sound.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"

namespace skv {

namespace {

constexpr float kFarthest = 1000;

// The order must match objs and kLabels: index 3 adds 500 to Score and is labelled "+500 cash".
constexpr daily_deals_wins::Prize kPrizes[daily_deals_wins::kMarkers] = {
    {keys::boost_motion, 1}, {keys::daily_deals_chances, 1}, {keys::slow_motion, 2},
    {keys::Score, 500},      {keys::Revive_chance, 1},       {keys::boost_motion, 2},
    {keys::Score, 750},      {keys::slow_motion, 1},
};

constexpr std::string_view kLabels[daily_deals_wins::kMarkers] = {
    "+1 boost",  "+1 free spin", "+2 slow motion", "+500 cash",
    "+1 revive", "+2 boosts",    "+750 cash",      "+1 slow motion",
};

}  // namespace

std::string_view daily_deals_wins::prize_label(int index) {
    return index >= 0 && index < kMarkers ? kLabels[index] : std::string_view();
}

OpTable daily_deals_wins::ops() const {
    static constexpr OpEntry table[] = {
        op<&daily_deals_wins::find_out_daily_deal_wins>(ops::find_out_daily_deal_wins),
    };
    return table;
}

daily_deals_wins::Prize daily_deals_wins::prize(int index) {
    if (index < 0 || index >= kMarkers) return {{}, 0};
    return kPrizes[index];
}

int daily_deals_wins::nearest_marker() const {
    Vec3 pointer = game_object().position();
    int best = 0;
    float best_distance = kFarthest;
    for (size_t i = 0; i < objs.size(); ++i) {
        GameObject* m = objs[i].get();
        if (!m) continue;
        float d = distance(pointer, m->position());
        // The strict comparison keeps the earlier marker on a tie. Unset markers are skipped
        // without shifting the indices of the others.
        if (d < best_distance) {
            best_distance = d;
            best = int(i);
        }
    }
    return best;
}

void daily_deals_wins::find_out_daily_deal_wins() {
    int index = nearest_marker();
    // A result of 0 means that no typewriter took the index, so the short label is written
    // directly.
    if (GameObject* t = win_text.get())
        if (t->send_message(ops::StartTyping, index) == 0)
            if (auto* label = t->get_component<UiText>()) label->text = prize_label(index);
    Prize p = prize(index);
    // An index without a prize has amount 0 and leaves the store untouched.
    if (p.amount == 0) return;
    int32_t total = world().store().add_int(p.key, p.amount);
    if (GameObject* t = win_text.get()) MenuSound::play(*t, MenuSound::win);
    world()
        .event("prize")
        .integer("marker", index)
        .text("key", p.key)
        .integer("amount", p.amount)
        .integer("total", total);
}

}  // namespace skv
