/*
 * Builds the result popups and the race controller and ties them together. The popups come first,
 * because the controller's next-level button is looked up inside them, and they may belong to a
 * manager kept from an earlier scene. The controller takes its play panel and pause button from
 * the HUD, its other panels from its own layout and the player object from the rig, so the HUD and
 * the ride have to be built before. A layout that cannot be read is logged and replaced by an
 * empty one.
 */
#include "scenes/race_flow_builder.hpp"

#include <memory>
#include <string>

#include "common/animation.hpp"
#include "common/ui_button.hpp"
#include "common/world.hpp"
#include "formats/animation_clip_file.hpp"
#include "formats/ui_screens.hpp"
#include "race_flow/race_controller.hpp"
#include "race_flow/result_popups.hpp"
#include "scenes/play_mode_opener.hpp"
#include "scenes/race_hud_builder.hpp"
#include "scenes/race_rig.hpp"
#include "scenes/ui_builder.hpp"

namespace skv {

namespace {

// Where the level-complete popup keeps its next-level button.
constexpr std::string_view kNextLevelPath =
    "completed/completed_edge/completed_panel/next_level_button";

// A layout, or an empty one (with the problem logged) so that the race still runs.
std::shared_ptr<const UiLayout> layout(World& w, std::string_view name) {
    std::string error;
    std::shared_ptr<const UiLayout> l = w.statics<UiScreens>().get(name, error);
    if (l) return l;
    w.log().error(error + "; the race runs without it");
    auto empty = std::make_shared<UiLayout>();
    empty->path = std::string(name);
    return empty;
}

// The titles of the popups and panels pulse gently while they wait for the player, in real
// time (the game stands still behind them).
constexpr std::string_view kPulsing[] = {"paused_title", "failed_title", "completeTexture",
                                         "failedTexture", "revive_title"};

// Runs once for the popups' tree and once for the controller's. A title that the given tree lacks
// is skipped silently.
void add_pulses(World& world, const UiTree& ui) {
    const std::string clips = world.statics<UiScreens>().content_dir + "/clips/popup.toml";
    for (std::string_view name : kPulsing) {
        GameObject* o = ui.object(name);
        if (!o) continue;
        auto& a = o->add_component<Animation>();
        a.unscaled_time = true;
        a.autoplay = "popup_idle";
        // load_into reports failure through a non-empty string. The Animation is already on the
        // object by then, so its autoplay name is cleared to keep it from asking for a clip that
        // was not loaded.
        if (std::string error = AnimationClipFile::load_into(a, clips); !error.empty()) {
            world.log().error(error + "; the popups stand still");
            a.autoplay.clear();
        }
    }
}

// The popup manager of this scene on its canvas; it destroys itself when the run already has
// one. Returns the manager that the scene's controller talks to.
GameObject* build_popups(World& world) {
    // The lookup has to run before this scene's manager is added below; afterwards it could no
    // longer tell a kept manager from the new one. Null means that the run has none yet.
    GameObject* kept_root = nullptr;
    if (LoadingPopupsManager* kept = LoadingPopupsManager::instance(world))
        kept_root = &kept->game_object();
    std::shared_ptr<const UiLayout> l = layout(world, "race_popups");
    UiTree ui = UiBuilder::build(world, *l);
    GameObject* root = ui.root();
    // Without a root there is nothing to hold a manager, so the kept one is used if it exists;
    // otherwise the result is null, which build_race_flow allows for.
    if (!root) return kept_root;
    // Made a child of the root, so that it shares the root's lifetime when a surplus manager
    // removes itself.
    GameObject& ads_canvas = world.create_object("ads background canvas", root);
    auto& m = root->add_component<LoadingPopupsManager>();
    m.canvas = root;
    m.adsbackgroundCanvas = &ads_canvas;
    m.paused = ui.require("paused");
    m.failed = ui.require("failed");
    m.completed = ui.require("completed");
    m.cashObject = ui.require("cashObject");
    m.overTakesObject = ui.require("overTakesObject");
    m.checkPointsObject = ui.require("checkPointsObject");
    m.starsObject = ui.require("starsObject");
    m.failedTexture = ui.require("failedTexture");
    m.completeTexture = ui.require("completeTexture");
    m.checkPointsCleared = ui.require("checkPointsCleared");
    m.checkPointsFailed = ui.require("checkPointsFailed");
    m.starsCleared = ui.require("starsCleared");
    m.starsFailed = ui.require("starsFailed");
    m.cash = ui.require<UiText>("cash");
    m.cash_caption = ui.require<UiText>("cash_caption");
    m.overTakes = ui.require<UiText>("overTakes");
    m.checkPoints = ui.require<UiText>("checkPoints");
    m.totalCheckPoints = ui.require<UiText>("totalCheckPoints");
    m.stars = ui.require<UiText>("stars");
    m.totalStars = ui.require<UiText>("totalStars");
    m.videoNotAvailableText = ui.require("videoNotAvailableText");
    m.test = root;
    add_pulses(world, ui);
    // In the first race of a run this is the new root; once a manager is kept, it is the kept one,
    // and the tree just built is not the one the controller uses.
    return kept_root ? kept_root : root;
}

}  // namespace

void build_race_flow(World& world, const RaceRig& rig, RaceHud& hud) {
    GameObject* popups = build_popups(world);

    std::shared_ptr<const UiLayout> l = layout(world, "race_controller");
    UiTree ui = UiBuilder::build(world, *l);
    // The scene builder creates this object early and build_ride also puts a component on it.
    // Looking it up by name keeps them together; a second object of that name would split them.
    GameObject* handler = world.find_any("Canvas handler");
    if (!handler) handler = &world.create_object("Canvas handler");
    auto& c = handler->add_component<handle_canvas_while_playing>();
    // These two elements live in the HUD's tree, while the panels below come from the
    // race_controller layout.
    c.play_mode = hud.ui.require("play_mode");
    c.PauseButton = hud.ui.require<UiButton>("PauseButton");
    c.pause_mode = ui.require("pause_mode");
    c.death_mode = ui.require("death_mode");
    c.level_complete_mode = ui.require("level_complete_mode");
    // Resolved from the manager that stays in use, so after a scene change the button is the kept
    // popups' and not one from this scene's own tree.
    c.next_level_btn = popups ? popups->find(kNextLevelPath) : nullptr;
    c.fireworks = ui.require("fireworks");
    c.Star_obj_complete = ui.require("Star_obj_complete");
    c.Star_obj_failed = ui.require("Star_obj_failed");
    c.chkpoint_obj_failed = ui.require("chkpoint_obj_failed");
    c.score_lev_complete = ui.require<UiText>("score_lev_complete");
    c.veh_crossed_lev_complete = ui.require<UiText>("veh_crossed_lev_complete");
    c.Revive_pallet = ui.require("Revive_pallet");
    c.death_message = ui.require<UiText>("death_message");
    c.revive_chances = ui.require<UiText>("revive_chances");
    c.Revive_bar = ui.require<UiImage>("Revive_bar");
    c.loading_text = ui.require<UiText>("loading_text");
    // Copies the handle as it is now, so build_ride must have filled it.
    c.player_obj_to_retrive = rig.bike;
    c.revive_button = ui.require<UiButton>("revive_button");
    add_pulses(world, ui);
    handler->add_component<play_mode_opener>();
}

}  // namespace skv
