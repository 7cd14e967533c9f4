#pragma once
// Keeps its object turned toward the object tagged "Player".

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class rotate : public Component {
  public:
    // Settings the scene sets; none of them is read.
    int x = 0, y = 0, z = 0;
    Handle<GameObject> rotate_this;

    void on_start() override;
    void update() override;

  private:
    Handle<GameObject> player_;
};

}  // namespace skv
