#pragma once
// Keeps its object's world rotation at zero, so that it does not turn with its parent.

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class child_rotation : public Component {
  public:
    Handle<GameObject> parnet;
    float minus_from = 0;

    void update() override;

  private:
    float val = 0;
};

}  // namespace skv
