/*
 * Turns rises in the race's hit and lap counts into debris, a camera shake, a blinking arch and
 * finish confetti. Each update compares the counts with those of the frame before; a rise calls
 * crash or lap, which place pieces and set timers. The step methods then move, fade and hide
 * things until the timers run out. The pieces are fixed pools, so a new crash takes over debris
 * still in flight.
 */
#include "race_flow/race_effects.hpp"

#include <algorithm>

#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "ride/lap_counter.hpp"
#include "track/bike_contacts.hpp"

namespace skv {

namespace {
constexpr float kGravity = 60;  // units per second squared
}  // namespace

// The counts at the start are the baseline, so only later rises show.
void race_effects::on_start() {
    seen_hits_ = hits_now();
    if (auto* l = lap_counter ? lap_counter->get_component<lap_complete>() : nullptr)
        seen_lap_ = l->Laps_covered;
    for (auto& d : debris)
        if (d) d->set_active(false);
    for (auto& c : confetti)
        if (c) c->set_active(false);
    if (arch_flash) arch_flash->set_active(false);
}

// Traffic hits and static hurdles are summed, so a rise in either starts the same crash. Without
// the contacts component the sum is 0.
int race_effects::hits_now() {
    if (!bike_contacts_ && bike) bike_contacts_ = bike->get_component<colission>();
    const colission* c = bike_contacts_.get();
    return c ? c->traffic_hits() + c->pickups("Static_hurdle") : 0;
}

// The unsigned state wraps by design. The shift keeps its upper 24 bits, which a float holds
// exactly; divided by 2^23 they run from 0 to just under 2.
float race_effects::noise() {
    noise_ = noise_ * 1664525u + 1013904223u;
    return float(noise_ >> 8) / float(1u << 23) - 1.0f;
}

void race_effects::update() {
    // Real time: the finish stops the game's time, and its confetti still falls.
    const float dt = world().clock().unscaled_delta_time();
    int hits = hits_now();
    if (hits > seen_hits_ && bike) crash(bike->position());
    seen_hits_ = hits;
    if (auto* l = lap_counter ? lap_counter->get_component<lap_complete>() : nullptr) {
        // The finish needs a count above total_Laps: with 3 laps, it is the step to 4.
        if (l->Laps_covered > seen_lap_) lap(l->Laps_covered > l->total_Laps);
        seen_lap_ = l->Laps_covered;
    }
    step_pieces(dt);
    step_shake(dt);
    step_flash(dt);
}

// Each piece lives between 0.63 and 0.9 seconds, so the debris does not vanish all at once.
void race_effects::crash(Vec3 at) {
    ++crashes_;
    world().event("effect").text("kind", "crash");
    for (size_t i = 0; i < debris.size(); ++i) {
        GameObject* d = debris[i].get();
        if (!d) continue;
        d->set_active(true);
        d->set_position(at + Vec3{noise() * 2, 3 + noise(), noise() * 2});
        // Thrown up and out, mostly forward with the bike.
        debris_state_[i] = {{noise() * 22, 18 + noise() * 10, 12 + noise() * 18},
                            {noise() * 720, noise() * 720, noise() * 720},
                            kDebrisLife * (0.7f + 0.3f * (noise() + 1) * 0.5f)};
    }
    shake_left_ = kShakeTime;
}

void race_effects::lap(bool last) {
    ++laps_;
    flash_left_ = kFlashTime;
    if (arch_flash) arch_flash->set_active(true);
    // A count that rises again after the finish shows as a plain lap, so the confetti bursts once.
    if (!last || finished_) {
        world().event("effect").text("kind", "lap");
        return;
    }
    finished_ = true;
    world().event("effect").text("kind", "finish");
    // 2.4 seconds: the arch blinks at full strength for the first 1.6 and fades over the last 0.8.
    flash_left_ = kFlashTime * 3;
    Vec3 top = arch ? arch->position() + Vec3{0, 18, 0} : Vec3{};
    for (size_t i = 0; i < confetti.size(); ++i) {
        GameObject* c = confetti[i].get();
        if (!c) continue;
        c->set_active(true);
        c->set_position(top + Vec3{noise() * 22, noise() * 2, noise() * 3});
        confetti_state_[i] = {{noise() * 14, 14 + noise() * 8, noise() * 14},
                              {noise() * 540, noise() * 540, noise() * 540},
                              kConfettiLife * (0.75f + 0.25f * noise())};
    }
}

void race_effects::step_pieces(float dt) {
    auto fly = [dt](const Handle<GameObject>& h, Piece& p, float gravity, float drag) {
        if (p.life <= 0) return;  // resting pieces are passed over before their handles
        GameObject* o = h.get();
        if (!o) return;
        p.life -= dt;
        if (p.life <= 0) {
            o->set_active(false);
            return;
        }
        p.velocity.y -= gravity * dt;
        // The clamp keeps a long frame from reversing the velocity: with a drag of 1.6, a dt above
        // 0.625 would make the factor negative.
        p.velocity = p.velocity * std::max(0.0f, 1 - drag * dt);
        Vec3 at = o->position() + p.velocity * dt;
        if (at.y < 0.3f) {  // bounce once on the road, losing most of the speed
            at.y = 0.3f;
            p.velocity = {p.velocity.x * 0.5f, -p.velocity.y * 0.3f, p.velocity.z * 0.5f};
        }
        o->set_position(at);
        o->set_euler(o->euler() + p.spin * dt);
    };
    for (size_t i = 0; i < debris.size(); ++i) fly(debris[i], debris_state_[i], kGravity, 0.5f);
    // Confetti flutters down slowly.
    for (size_t i = 0; i < confetti.size(); ++i)
        fly(confetti[i], confetti_state_[i], kGravity * 0.25f, 1.6f);
}

void race_effects::step_shake(float dt) {
    GameObject* cam = camera.get();
    if (!cam) return;
    // The offset of the last frame is taken back first, so the rig keeps its own placing.
    Vec3 base = cam->local_position() - shake_applied_;
    shake_applied_ = {};
    if (shake_left_ > 0) {
        shake_left_ = std::max(0.0f, shake_left_ - dt);
        // The shake shrinks with the time left: at 0.225 of 0.45 seconds, k is 0.7 units.
        float k = kShakeSize * shake_left_ / kShakeTime;
        shake_applied_ = Vec3{noise(), noise(), noise() * 0.3f} * k;
    }
    cam->set_local_position(base + shake_applied_);
}

void race_effects::step_flash(float dt) {
    GameObject* f = arch_flash.get();
    if (!f || flash_left_ <= 0) return;
    flash_left_ = std::max(0.0f, flash_left_ - dt);
    if (auto* r = f->get_component<MeshRenderer>()) {
        // Blinks three times a second while it fades.
        float blink = (int(flash_left_ * 6) % 2) ? 1.0f : 0.45f;
        // With 0.6 seconds left, int(3.6) is odd, so alpha is 0.75 * 0.8 = 0.6.
        r->material.color.a = std::min(1.0f, flash_left_ / kFlashTime) * 0.8f * blink;
    }
    if (flash_left_ <= 0) f->set_active(false);
}

}  // namespace skv
