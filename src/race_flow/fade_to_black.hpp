#pragma once
// Fades a full-screen image to black, then ends the intro.

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class UiImage;

class fadin : public Component {
  public:
    float change = 0.5f;                        // alpha per second
    Handle<GameObject> intro_level_switch_obj;  // carries handle_intro_and_play

    void awake() override;
    void update() override;

  private:
    Handle<UiImage> image_;
    float a = 0;
};

}  // namespace skv
