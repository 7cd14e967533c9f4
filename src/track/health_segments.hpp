#pragma once
// One health bar variant: hides and shows its segments and moves a burst effect down the bar.

#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class deaactive_health_patch : public Component {
  public:
    static constexpr float kParticleShow = 3;   // seconds the burst stays up
    static constexpr float kParticleTop = -46;  // the burst's anchored y at full health

    std::vector<Handle<GameObject>> patches;  // one per health point, in the order they go
    Handle<GameObject> particles;             // the burst; carries a UiRect
    float move_particles_along_y = 0;         // the burst's step per lost point

    void dec_health_by_one();
    void dec_health_complete();
    void inc_health();
    void reset_health();
    void deactive_particle();

    // Segments hidden now.
    int hidden() const { return patch_num; }

    void on_start() override;
    OpTable ops() const override;

  private:
    void cancel_invoke_particle();
    void move_particle();

    int patch_num = 0;
};

}  // namespace skv
