/*
 * Keeps patch_num as the index of the next segment to hide, so single hits hide segments from the
 * front of patches and inc_health shows them again in reverse. Each hit also shows the burst and
 * schedules deactive_particle, which hides it and moves it one step for the next hit.
 */
#include "track/health_segments.hpp"

#include "common/ui_rect.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable deaactive_health_patch::ops() const {
    static constexpr OpEntry table[] = {
        op<&deaactive_health_patch::dec_health_by_one>(ops::dec_health_by_one),
        op<&deaactive_health_patch::dec_health_complete>(ops::dec_health_complete),
        op<&deaactive_health_patch::inc_health>(ops::inc_health),
        op<&deaactive_health_patch::reset_health>(ops::reset_health),
        op<&deaactive_health_patch::deactive_particle>(ops::deactive_particle),
    };
    return table;
}

void deaactive_health_patch::on_start() {
    patch_num = 0;
}

void deaactive_health_patch::dec_health_by_one() {
    // A bar has no segment left to hide once health is spent; the index stays in range.
    if (patch_num >= 0 && size_t(patch_num) < patches.size()) {
        if (GameObject* seg = patches[size_t(patch_num)].get()) seg->set_active(false);
        ++patch_num;
    }
    if (GameObject* p = particles.get()) {
        // A burst still up from the last hit has not taken its step yet. Cancelling the pending
        // hide and moving now keeps it at one step per hit: from -46 with a step of -10, a second
        // hit within 3 seconds shows it at -56.
        if (p->active_self()) cancel_invoke_particle();
        p->set_active(true);
    }
    invoke(ops::deactive_particle, kParticleShow);
}

void deaactive_health_patch::dec_health_complete() {
    for (const Handle<GameObject>& seg : patches)
        if (seg) seg->set_active(false);
    if (GameObject* p = particles.get()) p->set_active(true);
    invoke(ops::deactive_particle, kParticleShow);
}

// Steps back before showing, because patch_num points one past the last hidden segment: 3 becomes
// 2 and patches[2] returns. At 0 nothing is hidden by single hits, so the call does nothing.
void deaactive_health_patch::inc_health() {
    if (patch_num <= 0) return;
    --patch_num;
    if (size_t(patch_num) < patches.size())
        if (GameObject* seg = patches[size_t(patch_num)].get()) seg->set_active(true);
}

void deaactive_health_patch::reset_health() {
    patch_num = 0;
    for (const Handle<GameObject>& seg : patches)
        if (seg) seg->set_active(true);
    // Only y goes back to the top; x keeps the value it has.
    if (GameObject* p = particles.get())
        if (auto* r = p->get_component<UiRect>())
            r->anchored_position = {r->anchored_position.x, kParticleTop};
}

void deaactive_health_patch::cancel_invoke_particle() {
    cancel_invoke(ops::deactive_particle);
    move_particle();
}

void deaactive_health_patch::deactive_particle() {
    if (GameObject* p = particles.get()) p->set_active(false);
    move_particle();
}

void deaactive_health_patch::move_particle() {
    if (GameObject* p = particles.get())
        if (auto* r = p->get_component<UiRect>()) r->anchored_position.y += move_particles_along_y;
}

}  // namespace skv
