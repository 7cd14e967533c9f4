#pragma once
// A box around an object for trigger contacts, turned and scaled with the object.

#include <cstdint>

#include "common/component.hpp"
#include "common/math.hpp"

namespace skv {

class BoxCollider : public Component {
  public:
    Vec3 center;
    Vec3 size{1, 1, 1};
    // A contact needs at least one trigger; switching both sides to solid ends it.
    bool is_trigger = true;

    // The box in world space: a centre and three edge directions (the object's world axes,
    // scale included) with the half size along each.
    struct WorldBox {
        Vec3 center;
        Vec3 axis[3];
        float half[3] = {0, 0, 0};
        // Half extent of the axis-aligned box around it.
        Vec3 reach() const;
        // Separating-axis test; boxes that only touch overlap.
        bool overlaps(const WorldBox& o) const;
        // The same with both boxes' inner() known.
        bool overlaps(const WorldBox& o, float own_inner, float other_inner) const;
        // Radius of the largest ball about the centre inside the box.
        float inner() const;
    };

    void on_enable() override;
    void on_disable() override;
    WorldBox world_box() const;

  private:
    friend class ContactSystem;
    uint64_t contact_id_ = 0;  // order of first registration, so contacts come in a fixed order
};

}  // namespace skv
