#pragma once
// The main menu's wheel icon: turns while prize wheel spins are left.

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class is_daily_deal_present : public Component {
  public:
    static constexpr float kDegreesPerSecond = 50;

    Handle<GameObject> wheel;  // the icon

    void update() override;
    void on_disable() override;

    bool turning() const { return can_rotate; }

  private:
    bool can_rotate = false;
    bool initializer = false;
};

}  // namespace skv
