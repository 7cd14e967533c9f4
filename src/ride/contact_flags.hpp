#pragma once
// The flags of the bike's contact handler that the ride sets: the shield, the rider down, the
// race over. The handler (in the track room) derives from it, so the ride never names it.

#include "common/component.hpp"

namespace skv {

class ContactFlags : public Component {
  public:
    bool have_shield = false;
    bool death = false;              // the rider is down; contacts are ignored
    bool lap_complete_flag = false;  // the race is over; contacts are ignored
};

}  // namespace skv
