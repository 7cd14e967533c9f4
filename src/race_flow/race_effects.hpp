#pragma once
// Shows what the race counts: a burst of debris and sparks with a camera shake at each traffic
// or hurdle hit, a flash of the lap line's arch at each lap and confetti at the finish.

#include <array>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/math.hpp"
#include "ride/step_order.hpp"

namespace skv {

class colission;

class race_effects : public Component {
  public:
    static constexpr int kDebris = 16;
    static constexpr int kConfetti = 40;
    static constexpr float kDebrisLife = 0.9f;    // seconds a crash's debris flies
    static constexpr float kShakeTime = 0.45f;    // seconds the camera shakes after a hit
    static constexpr float kShakeSize = 1.4f;     // largest offset of the shake, units
    static constexpr float kFlashTime = 0.8f;     // seconds the arch flashes at a lap
    static constexpr float kConfettiLife = 3.5f;  // seconds the finish confetti falls

    // Settings (the scene sets them).
    Handle<GameObject> bike;         // carries colission
    Handle<GameObject> lap_counter;  // carries lap_complete
    Handle<GameObject> camera;       // shaken at a hit
    Handle<GameObject> arch;         // the lap line: the confetti bursts above it
    Handle<GameObject> arch_flash;   // shown at each lap; its material fades
    // Pooled pieces, inactive until used.
    std::array<Handle<GameObject>, kDebris> debris;
    std::array<Handle<GameObject>, kConfetti> confetti;

    // Counts of the run, for tools and tests.
    int crashes_shown() const { return crashes_; }
    int laps_shown() const { return laps_; }
    bool finish_shown() const { return finished_; }
    bool shaking() const { return shake_left_ > 0; }

    void on_start() override;
    void update() override;
    int update_order() const override { return step_order::effects; }

  private:
    struct Piece {
        Vec3 velocity, spin;
        float life = 0;
    };
    void crash(Vec3 at);
    void lap(bool last);
    void step_pieces(float dt);
    void step_shake(float dt);
    void step_flash(float dt);
    int hits_now();
    float noise();  // in [-1, 1], the same sequence every run

    std::array<Piece, kDebris> debris_state_{};
    std::array<Piece, kConfetti> confetti_state_{};
    int seen_hits_ = 0, seen_lap_ = 1;
    Handle<colission> bike_contacts_;  // the bike's, found once
    int crashes_ = 0, laps_ = 0;
    bool finished_ = false;
    float shake_left_ = 0, flash_left_ = 0;
    Vec3 shake_applied_;
    unsigned noise_ = 0x9e3779b9u;
};

}  // namespace skv
