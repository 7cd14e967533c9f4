/*
 * Counts an overtake when the player is within kReach and in front of this vehicle, once until the
 * player is seen behind it again. Each overtake raises the counters shared through the world, adds
 * saved cash and messages the vehicle. The label lookup is delayed by abc(), so earlier overtakes
 * count but are not shown until a later one writes the total.
 */
#include "track/overtake_counter.hpp"

#include <string>

#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "track/player_spot.hpp"

namespace skv {

OpTable set_forward_if_crossed_by_player::ops() const {
    static constexpr OpEntry table[] = {op<&set_forward_if_crossed_by_player::abc>(ops::abc)};
    return table;
}

set_forward_if_crossed_by_player::Shared& set_forward_if_crossed_by_player::shared(World& w) {
    return w.statics<Shared>();
}

void set_forward_if_crossed_by_player::on_start() {
    Shared& s = shared(world());
    s.score = 0;
    s.vehicle_crossed = 0;
    player = world().find_with_tag("Player");
    bool help_seen = keys::read_int(world().store(), keys::play_help) != 0;
    invoke(ops::abc, help_seen ? kLabelSoon : kLabelLate);
    check_now = false;
    flag = false;
}

void set_forward_if_crossed_by_player::abc() {
    GameObject* label = world().find_with_tag("score");
    score_textbox = label ? label->get_component<UiText>() : nullptr;
    check_now = true;
}

void set_forward_if_crossed_by_player::update() {
    const GameObject* p = player.get();
    if (!p) return;
    GameObject& self = game_object();
    Vec3 pos = self.position();
    Vec3 d = PlayerSpot::of(*p) - pos;
    // Compares squares to spare a square root. Leaving reach does not touch `flag`, so a player
    // who drives off ahead and drops back into reach still in front is not counted twice.
    if (d.length_sq() > kReach * kReach) return;
    // Positive when the player is ahead along the vehicle's heading: 5 units ahead gives 5 and
    // counts, 5 behind gives -5 and clears `flag`, and exactly level changes nothing.
    float s = dot(self.forward(), d);
    if (s < 0) {
        flag = false;
        return;
    }
    if (s <= 0 || flag) return;
    Shared& sh = shared(world());
    ++sh.vehicle_crossed;
    sh.score += kPoints;
    world().store().add_int(keys::Score, kCash);
    flag = true;
    self.send_message(ops::set_imove_obj_forwrd);
    world().event("overtake").integer("count", sh.vehicle_crossed).integer("score", sh.score);
    if (check_now)
        if (UiText* t = score_textbox.get()) t->text = std::to_string(sh.score);
}

}  // namespace skv
