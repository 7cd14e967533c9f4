/*
 * Creates the race's canvas object, with a rect anchored from corner 0,0 to corner 1,1 and no size
 * of its own, and stores its address in the rig.
 */
#include "scenes/RideHud.hpp"

#include "common/canvas.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "scenes/LevelSettings.hpp"
#include "scenes/RaceRig.hpp"

namespace skv {

void build_ride_hud(World& world, RaceRig& rig, const LevelSettings& /*level*/) {
    GameObject& canvas = world.create_object("Canvas");
    canvas.add_component<Canvas>();
    UiRect& r = canvas.add_component<UiRect>();
    r.anchor_min = {0, 0};
    r.anchor_max = {1, 1};
    r.size = {0, 0};
    rig.canvas = &canvas;
}

}  // namespace skv
