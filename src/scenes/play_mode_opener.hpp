#pragma once
// Scene content that shows the in-race controls once the race controller has started, until a
// start panel of the scene does it.

#include "common/component.hpp"

namespace skv {

class play_mode_opener : public Component {
  public:
    void on_start() override;
};

}  // namespace skv
