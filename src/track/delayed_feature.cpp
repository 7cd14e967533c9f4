/*
 * Schedules active_track_over by name at start; when it runs, it shows the track feature and draws
 * whether the revive object appears too.
 */
#include "track/delayed_feature.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable activate_trackover_obj::ops() const {
    static constexpr OpEntry table[] = {
        op<&activate_trackover_obj::active_track_over>(ops::active_track_over)};
    return table;
}

void activate_trackover_obj::on_start() {
    invoke(ops::active_track_over, float(timer));
}

void activate_trackover_obj::active_track_over() {
    if (GameObject* t = track_over.get()) t->set_active(true);
    // The draw is 0, 1 or 2, and only 0 shows the revive object. The event reports the draw even
    // if the handle is empty.
    bool revive = world().random().range_int(0, 2) == 0;
    if (revive)
        if (GameObject* r = revive_obj.get()) r->set_active(true);
    world().event("track_over").flag("revive", revive);
}

}  // namespace skv
