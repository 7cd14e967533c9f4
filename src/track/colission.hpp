#pragma once
// The bike's contact handler: pickups, hurdles, traffic hits and health.

#include "common/component.hpp"

namespace skv {

class colission : public Component {
  public:
    bool have_shield = false;
    bool death = false;              // the rider is down; contacts are ignored
    bool lap_complete_flag = false;  // the race is over; contacts are ignored
};

}  // namespace skv
