/*
 * Creates a race's pickup spawners and fills them from the level's settings, the ride's path and
 * carrier, and the HUD. Each spawner gets a template that builds a fresh, dressed copy whenever it
 * is run. The checkpoint, star and cash spawners also take a goal and share one completion banner.
 * HUD elements are looked up along the way and may be null; the names that were not found are
 * gathered and logged once at the end. The rig's path, carrier and canvas must be set before the
 * call.
 */
#include "scenes/pickup_builder.hpp"

#include <string>

#include "art/blob_shadow.hpp"
#include "art/pickup_models.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "formats/level_settings.hpp"
#include "scenes/race_rig.hpp"
#include "track/cash_spawner.hpp"
#include "track/cash_spin.hpp"
#include "track/checkpoint_spawner.hpp"
#include "track/face_player.hpp"
#include "track/passed_remover.hpp"
#include "track/pickup_spawner.hpp"
#include "track/revive_spawner.hpp"
#include "track/rotation_lock.hpp"
#include "track/shield_spawner.hpp"
#include "track/star_spawner.hpp"

namespace skv {

namespace {

// An element of the HUD by name; the race runs without it when the layout lacks it.
class HudLookup {
  public:
    HudLookup(World& w, GameObject* canvas) : world_(w), canvas_(canvas) {}

    // Without a canvas the result is null and nothing is noted, so a race with no HUD at all logs
    // no warning here.
    GameObject* object(std::string_view name) {
        GameObject* o = canvas_ ? find_under(*canvas_, name) : nullptr;
        if (!o && canvas_) {
            if (!missing_.empty()) missing_ += ", ";
            missing_ += name;
        }
        return o;
    }
    // Also null when the element exists but has no UiText; that case is not listed as missing.
    UiText* text(std::string_view name) {
        GameObject* o = object(name);
        return o ? o->get_component<UiText>() : nullptr;
    }
    // One line for everything the layout lacked.
    void report() {
        if (!missing_.empty())
            world_.log().warning("race HUD: no pickup element " + missing_ +
                                 "; the race runs without them");
    }

  private:
    // Searches depth first, starting with the object itself, so of two elements with the same name
    // the first in child order wins.
    static GameObject* find_under(GameObject& o, std::string_view name) {
        if (o.name() == name) return &o;
        for (GameObject* c : o.children())
            if (GameObject* f = find_under(*c, name)) return f;
        return nullptr;
    }

    World& world_;
    GameObject* canvas_;
    std::string missing_;
};

// The cash spawner's height above the road and the pitch it gives its copies.
constexpr float kCashHeight = 6.75f;
// This and kCashHeight have to agree with what the spawner does to its copies, or the shadow
// leaves its place on the road.
constexpr float kCashPitch = 270;

// What moves on a copy: the coin spins and casts a shadow kept flat on the road under it,
// stars and revive hearts turn to the rider.
void dress_copy(World& w, std::string_view name, GameObject& copy) {
    if (name == "cash") {
        for (std::string_view part : {"coin", "dollar"})
            if (GameObject* o = copy.find(std::string("cash_trigger/") + std::string(part)))
                o->add_component<cash_rotate>();
        GameObject& shadow = add_blob_shadow(w, copy, 2.6f);
        // The copy hangs 6.75 above the road, so going down 6.70 puts the shadow 0.05 above it,
        // clear of the road surface.
        const Vec3 down{0, 0.05f - kCashHeight, 0};
        // The shadow is a child of a copy that will be pitched by 270 degrees. Turning the offset
        // back by that pitch first makes the two turns cancel: (0, -6.70, 0) becomes an offset
        // along the copy's local z axis, which points straight down once the copy is pitched.
        shadow.set_local_position(Quat::euler({kCashPitch, 0, 0}).inverse().rotate(down));
        shadow.add_component<child_rotation>().parnet = Handle<GameObject>(&copy);
    } else if (name == "star") {
        if (GameObject* o = copy.find("star_trigger/star_body")) o->add_component<rotate>();
    } else if (name == "revive") {
        for (std::string_view part : {"heart", "ring"})
            if (GameObject* o = copy.find(std::string("revive_trigger/") + std::string(part)))
                o->add_component<rotate>();
    }
}

// A pickup copy clears itself once the bike has passed it.
Prefab template_of(std::string_view name) {
    const PickupModels::Entry* e = PickupModels::find(name);
    // An unknown name gives an empty template; the spawner that asked for it is still created.
    if (!e) return Prefab();
    // Captures the entry's builder and name rather than the argument, so the template keeps no
    // view of the caller's string, which may be gone by the time a copy is made.
    return Prefab([build = e->build, name = e->name](World& w) -> GameObject& {
        GameObject& copy = build(w);
        copy.add_component<crossed_by_player>();
        dress_copy(w, name, copy);
        return copy;
    });
}

// A goal of 5 is shown as "/5", to stand after the count collected so far.
void show_target(UiText* label, int target) {
    if (label) label->text = "/" + std::to_string(target);
}

}  // namespace

void build_pickups(World& world, RaceRig& rig, const LevelSettings& level) {
    const SpawnerSettings& sp = level.spawners;
    const ObjectiveSettings& goal = level.objectives;
    HudLookup hud(world, rig.canvas.get());
    // One banner and its text serve the three goals below, so they are looked up once and a lack
    // of them is noted once.
    GameObject* banner = hud.object("obj_completed");
    UiText* banner_text = hud.text("obj_completed_text");

    GameObject& checkpoints = world.create_object("create_check_point");
    create_check_point& cp = checkpoints.add_component<create_check_point>();
    cp.waypoint_parent = rig.path;
    cp.player = rig.carrier;
    cp.Checkpoint_prefeb = template_of("checkpoint");
    // The total comes from the spawner settings and the lap's goal from the objectives. They are
    // separate numbers, and the label shows the goal.
    cp.Total_checkpoint = sp.checkpoints.total;
    cp.time_range = sp.checkpoints.time_range;
    cp.check_point_for_lap = goal.checkpoints;
    cp.Checkpoint_got_text = hud.text("Checkpoint_got_text");
    cp.particles = hud.object("checkpoint_particles");
    cp.obj_completed = banner;
    cp.obj_completed_text = banner_text;
    show_target(hud.text("checkpoint_target"), goal.checkpoints);

    GameObject& stars = world.create_object("Stars");
    Stars_handler& st = stars.add_component<Stars_handler>();
    st.waypoint_parent = rig.path;
    st.player = rig.carrier;
    st.star_prefeb = template_of("star");
    st.total_stars = sp.stars.total;
    st.generate_time_min_range = sp.stars.interval_min;
    st.generate_time_max_range = sp.stars.interval_max;
    st.stars_for_this_lap = goal.stars;
    st.Star_got_text = hud.text("Star_got_text");
    st.particles = hud.object("star_particles");
    st.obj_completed = banner;
    st.obj_completed_text = banner_text;
    show_target(hud.text("star_target"), goal.stars);

    GameObject& cash = world.create_object("cash_obj");
    cash_obj& cs = cash.add_component<cash_obj>();
    cs.waypoint_parent = rig.path;
    cs.player = rig.carrier;
    cs.cash_prefeb = template_of("cash");
    cs.Total_cash = sp.cash.total;
    cs.time_range = sp.cash.time_range;
    // Unlike checkpoints and stars, cash has a goal but no target label is filled in for it.
    cs.cash_for_lap = goal.cash;
    cs.cash_got_text = hud.text("cash_got_text");
    cs.particles = hud.object("cash_particles");
    cs.obj_completed = banner;
    cs.obj_completed_text = banner_text;

    if (sp.shields.used) {
        shield_gen& sh = world.create_object("shield_gen").add_component<shield_gen>();
        sh.waypoint_parent = rig.path;
        sh.player = rig.carrier;
        sh.Health_prefeb = template_of("shield");
        sh.min_time = sp.shields.interval_min;
        sh.max_time = sp.shields.interval_max;
    }
    if (sp.revive_token) {
        revive_chance& rv = world.create_object("revive_chance").add_component<revive_chance>();
        rv.waypoint_parent = rig.path;
        rv.player = rig.carrier;
        rv.prefeb = template_of("revive");
    }

    // The timed pickups of a generator each.
    auto generator = [&](std::string_view what, const IntervalSpawner& s) {
        if (!s.used) return;
        // The entry is looked up for its tag, which may differ from the template name; a name
        // without a model is passed on as it is.
        const PickupModels::Entry* e = PickupModels::find(what);
        GameObject& o = world.create_object("prefeb_generator " + std::string(what));
        prefeb_generator& g = o.add_component<prefeb_generator>();
        g.waypoint_parent = rig.path;
        g.player = rig.carrier;
        g.prefeb_to_generate = template_of(what);
        g.what = e ? std::string(e->tag) : std::string(what);
        g.min_time = s.interval_min;
        g.max_time = s.interval_max;
        g.y_pos_to_add = s.height;
    };
    generator("health_pack", sp.health);
    generator("boost", sp.boost);
    generator("slow_motion", sp.slow_motion);
    // The level's own list comes on top of the three fixed kinds. Names are not checked for
    // repeats, so one listed twice gets two generators.
    for (const GeneratorSettings& g : sp.generators) generator(g.template_name, g.timing);

    // Has to follow the last lookup, or names missed later would go unreported.
    hud.report();
}

}  // namespace skv
