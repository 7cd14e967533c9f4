#pragma once
// Spins its object about its own axes by a number of degrees every frame.

#include "common/component.hpp"

namespace skv {

class csRotate : public Component {
  public:
    float XRotateSpeed = 0, YRotateSpeed = 0, ZRotateSpeed = 0;  // degrees per frame

    void update() override;
};

}  // namespace skv
