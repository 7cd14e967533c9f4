/*
 * Connects the start and the finish of a race to objects that earlier builders left in the rig.
 * The camera's clips and the race_start layout feed random_anim_at_start on cam_follow; the rider
 * object and the HUD's count labels feed play_animations on the bike. Clip files pass through a
 * cache in the world's statics. A clip file or layout that fails to load is logged and its part
 * left out, but without a bike or cam_follow nothing is built at all.
 */
#include "scenes/race_end_builder.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/animation.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "formats/animation_clip_file.hpp"
#include "formats/content_files.hpp"
#include "formats/ui_screens.hpp"
#include "race_flow/race_start.hpp"
#include "race_flow/rider_animations.hpp"
#include "ride/gesture_help.hpp"
#include "ride/path_mover.hpp"
#include "scenes/race_rig.hpp"
#include "scenes/ui_builder.hpp"

namespace skv {

namespace {

constexpr int kStartMoves = 3;  // the first clips of camera.toml are the start moves

// Clip files read once per world.
struct RaceEndClips {
    // One clip file's result. A non-empty `error` marks a failed load, and clips_on then ignores
    // `clips`.
    struct File {
        std::string name;
        std::vector<ClipRef> clips;
        std::string error;
    };
    std::vector<File> files;

    // Failed loads are cached as well, so a broken file is not read again. The result refers into
    // `files`, and a later call that appends an entry can move it: finish with one result before
    // asking for the next.
    const File& get(World& w, const std::string& name) {
        for (const File& f : files)
            if (f.name == name) return f;
        std::string path = UiScreens::default_content_dir() + "/clips/" + name;
        ClipFileLoad load = ContentFiles::clip_file(w, path);
        files.push_back({name, std::move(load.clips), std::move(load.error)});
        return files.back();
    }
};

// The error check comes before add_component, so a null result means that the object was left
// without a new Animation.
Animation* clips_on(World& w, GameObject& o, const std::string& file) {
    const RaceEndClips::File& f = w.statics<RaceEndClips>().get(w, file);
    if (!f.error.empty()) {
        w.log().error(f.error + "; its clips are not played");
        return nullptr;
    }
    Animation& a = o.add_component<Animation>();
    for (const ClipRef& c : f.clips) a.add_clip(c);
    return &a;
}

// Depth-first search that includes `o` itself. With duplicate names the first match in child order
// wins.
GameObject* find_under(GameObject* o, std::string_view name) {
    if (!o) return nullptr;
    if (o->name() == name) return o;
    for (GameObject* c : o->children())
        if (GameObject* f = find_under(c, name)) return f;
    return nullptr;
}

// A label that the HUD lacks gives an empty handle, without a log entry.
Handle<UiText> hud_text(const RaceRig& rig, std::string_view name) {
    GameObject* o = find_under(rig.canvas.get(), name);
    return Handle<UiText>(o ? o->get_component<UiText>() : nullptr);
}

}  // namespace

void build_race_end(World& world, RaceRig& rig) {
    GameObject* bike = rig.bike.get();
    GameObject* cam_follow = rig.cam_follow.get();
    if (!bike || !cam_follow) return;

    // The start: camera moves, help and start panels, then contacts.
    Animation* moves = clips_on(world, *cam_follow, "camera.toml");
    random_anim_at_start& start = cam_follow->add_component<random_anim_at_start>();
    // Caps the count so that later clips of the file are not taken for start moves: five clips
    // give 3, two give 2, and a file that failed to load gives 0.
    start.total_anim = moves ? std::min(kStartMoves, int(moves->clip_count())) : 0;
    std::string error;
    if (std::shared_ptr<const UiLayout> layout =
            world.statics<UiScreens>().get("race_start", error)) {
        UiTree ui = UiBuilder::build(world, *layout, find_under(rig.canvas.get(), "play_mode"));
        start.Start_cat = ui.require("Start_cat");
        start.help_cat = ui.require("help_cat");
        start.help_nested_cat.emplace_back(ui.require("help_start"));
        // Autoplay is set only when the clips loaded, since it names one of them.
        if (GameObject* panel = start.Start_cat.get())
            if (Animation* a = clips_on(world, *panel, "start_panel.toml"))
                a->autoplay = "start_panel";
        if (GameObject* points = ui.require("points_text")) points->set_tag("score");
    } else {
        world.log().error(error + "; the race starts without its start and help panels");
    }
    start.level_1_sound = world.find_with_tag("Sound");
    // The bike sets off at the start panel, and the tutorial's clock starts with it.
    if (GameObject* carrier = rig.carrier.get()) {
        if (auto* mover = carrier->get_component<hoMove>()) mover->onStart = false;
        start.mover = carrier;
    }
    if (GameObject* hud = rig.canvas.get())
        if (auto* help = hud->get_component_in_children<help_boost_slowdown>(true)) {
            help->wait_for_ride = true;
            start.tutorial = &help->game_object();
        }

    // The end: the rider's clips and the objectives check.
    play_animations& end = bike->add_component<play_animations>();
    if (GameObject* heavy = rig.heavy_parnt ? rig.heavy_parnt->find("heavy") : nullptr)
        end.anim_obj = heavy;
    end.star_collected_text = hud_text(rig, "Star_got_text");
    end.total_star_text = hud_text(rig, "star_target");
    end.checkbox_collected_text = hud_text(rig, "Checkpoint_got_text");
    end.total_checkbox_text = hud_text(rig, "checkpoint_target");
}

}  // namespace skv
