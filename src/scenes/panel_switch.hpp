#pragma once
// A button target that closes one panel and opens another (the placeholder menu's way into
// the bike selection and the prize wheel).

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class PanelSwitch : public Component {
  public:
    Handle<GameObject> close;
    Handle<GameObject> open;

    void switch_panels();
    OpTable ops() const override;
};

}  // namespace skv
