#pragma once
// Lane control on the bike: horizontal swipes slide it between the three lanes, vertical
// swipes spend boost and slow-motion charges.

#include "common/component.hpp"

namespace skv {

class swipe : public Component {
public:
};

}  // namespace skv
