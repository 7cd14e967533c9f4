#pragma once
// Makes an object's material throb: its alpha swings between almost clear and opaque.

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class MeshRenderer;

class heartbeat_petrolground_edges : public Component {
  public:
    float change = 0.05f;  // alpha per frame

    void on_start() override;
    void update() override;

  private:
    Handle<MeshRenderer> renderer_;
    float r = 1, g = 1, b = 1, a = 1;
    bool dec_alpha = false, inc_alpha = false;
};

}  // namespace skv
