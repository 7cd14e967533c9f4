#pragma once
// The pickup templates: low-poly models with the tagged trigger that the contact handler reads.
//
// Every template is a root object (the copy that a pickup removes) whose one child carries
// the tag and the trigger box; the meshes hang under that child.

#include <span>
#include <string_view>

#include "common/world.hpp"

namespace skv {

class PickupModels {
  public:
    struct Entry {
        std::string_view name;  // the name a level file uses
        std::string_view tag;   // the tag of the trigger child
        GameObject& (*build)(World&);
    };
    // Every template, in a fixed order.
    static std::span<const Entry> all();
    // The template of a name, or null.
    static const Entry* find(std::string_view name);
    // The names, comma separated, for messages.
    static std::string_view name_list();

    static GameObject& checkpoint(World& w);
    static GameObject& star(World& w);
    static GameObject& cash(World& w);
    static GameObject& fuel(World& w);
    static GameObject& shield(World& w);
    static GameObject& health_pack(World& w);
    static GameObject& boost(World& w);
    static GameObject& slow_motion(World& w);
    static GameObject& revive(World& w);
    static GameObject& stunt_ramp(World& w);
};

}  // namespace skv
