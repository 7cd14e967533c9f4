#pragma once
// Moves an animation on by a fixed step each frame, so it runs while the game stands still.

#include <string>

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class Animation;

class play_anim_while_paused : public Component {
  public:
    static constexpr float kStep = 0.075f;  // clip seconds per frame

    std::string name;  // the clip moved; the object's last clip once started

    void on_start() override;
    void update() override;

  private:
    Handle<Animation> anim_;
};

}  // namespace skv
