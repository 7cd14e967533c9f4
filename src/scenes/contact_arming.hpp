#pragma once
// Arms the bike's contacts a moment after the race scene starts: looks up the health bar and
// makes the bike's box a trigger. Stands in for the start sequence, which arms them the same
// way once it exists.

#include "common/component.hpp"

namespace skv {

class contact_arming : public Component {
  public:
    static constexpr float kDelay = 0.25f;  // seconds of game time after the start

    void can_collide();

    void on_start() override;
    OpTable ops() const override;
};

}  // namespace skv
