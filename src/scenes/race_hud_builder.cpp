/*
 * Builds the HUD's element tree from its layout and hands both on in a RaceHud, from which later
 * builders pick elements by name. It also sets rig.canvas, which the race-end wiring searches for
 * its labels.
 */
#include "scenes/race_hud_builder.hpp"

#include <string>

#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "formats/level_settings.hpp"
#include "formats/ui_screens.hpp"
#include "scenes/race_rig.hpp"

namespace skv {

namespace {

// The layout, or an empty one (with the problem logged) so that the race still runs.
std::shared_ptr<const UiLayout> hud_layout(World& w) {
    // Never returns null, since build_race_hud dereferences the result at once.
    std::string error;
    std::shared_ptr<const UiLayout> layout = w.statics<UiScreens>().get("race_hud", error);
    if (layout) return layout;
    w.log().error(error + "; the race runs without its HUD");
    auto empty = std::make_shared<UiLayout>();
    empty->path = "race_hud";
    return empty;
}

}  // namespace

RaceHud build_race_hud(World& world, RaceRig& rig, const LevelSettings& level) {
    std::shared_ptr<const UiLayout> layout = hud_layout(world);
    RaceHud hud{layout, UiBuilder::build(world, *layout)};
    rig.canvas = hud.ui.root();
    // Appends to the text the layout already gives the label: with "/" in the layout, three laps
    // show as "/3".
    if (auto* total = hud.ui.require<UiText>("lap_total"))
        total->text += std::to_string(level.laps);
    return hud;
}

}  // namespace skv
