#pragma once
// An axis-aligned box around an object for trigger contacts, scaled with the object.

#include "common/component.hpp"
#include "common/math.hpp"

namespace skv {

class BoxCollider : public Component {
  public:
    Vec3 center;
    Vec3 size{1, 1, 1};
    bool is_trigger = true;

    void on_enable() override;
    void on_disable() override;
    // World-space bounds (the box's corners transformed, then boxed again).
    void bounds(Vec3& lo, Vec3& hi) const;
};

}  // namespace skv
