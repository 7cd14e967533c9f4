/*
 * Eases the camera towards a wider view and runs the streaks while the clock's time reason is
 * boost, then eases back to the view and hides the streaks.
 */
#include "race_flow/boost_look.hpp"

#include <algorithm>

#include "common/camera.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "ride/time_reasons.hpp"

namespace skv {

void boost_look::on_start() {
    if (Camera* c = camera.get()) base_fov_ = c->field_of_view;
    if (GameObject* s = streaks.get())
        for (size_t i = 0; i < s->child_count() && i < start_y_.size(); ++i)
            if (auto* r = s->child(i)->get_component<UiRect>())
                start_y_[i] = r->anchored_position.y;
}

void boost_look::update() {
    World& w = world();
    boosting_ = time_reason(w.clock().scale()) == TimeReason::boost;
    float dt = w.clock().unscaled_delta_time();
    if (Camera* c = camera.get()) {
        // At 0.02 s per frame the view covers 5 * 0.02 = a tenth of the gap left; the cap at 1
        // stops a long frame from overshooting.
        float target = boosting_ ? kBoostFov : base_fov_;
        c->field_of_view += (target - c->field_of_view) * std::min(1.0f, kEase * dt);
    }
    GameObject* s = streaks.get();
    if (!s) return;
    if (s->active_self() != boosting_) s->set_active(boosting_);
    if (!boosting_) return;
    for (size_t i = 0; i < s->child_count() && i < start_y_.size(); ++i) {
        auto* r = s->child(i)->get_component<UiRect>();
        if (!r) continue;
        float y = r->anchored_position.y - kStreakSpeed * dt;
        // Moving up by the span rather than to the start keeps the overshoot, so the streaks stay
        // evenly timed.
        if (y < start_y_[i] - kStreakSpan) y += kStreakSpan;
        r->anchored_position.y = y;
    }
}

}  // namespace skv
