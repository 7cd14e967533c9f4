/*
 * Equips the bike of a race rig to react to contacts and builds the HUD those contacts drive.
 * build_contacts adds the collider and the colission handler first, then fills the handler's
 * fields one by one from rider, sound, effects and HUD. Clip files and the HUD layout go through
 * per-world caches, and a failed load is logged and leaves the race running with fewer parts. The
 * rig's bike, and the objects looked up by name or tag, must exist before the call.
 */
#include "scenes/contact_builder.hpp"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "art/low_poly_models.hpp"
#include "common/animation.hpp"
#include "common/box_collider.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "formats/animation_clip_file.hpp"
#include "formats/content_files.hpp"
#include "formats/ui_screens.hpp"
#include "scenes/race_rig.hpp"
#include "scenes/ui_builder.hpp"
#include "track/bike_contacts.hpp"
#include "track/health_bar_choice.hpp"
#include "track/health_segments.hpp"

namespace skv {

namespace {

// The bar variants: full health and the element names' number.
constexpr int kBarHealth[3] = {6, 8, 10};
// The burst's step down the bar per lost point: one segment's pitch.
constexpr float kSegmentPitch = 26;

// Clip files read once per world.
struct ContactClips {
    // A failed read is stored as well, with its error and whatever clips came back, so a bad file
    // is not read again in the same world.
    struct File {
        std::string name;
        std::vector<ClipRef> clips;
        std::string error;
    };
    std::vector<File> files;

    // The returned reference points into the files vector, so it holds only until a later get adds
    // another file. Use it up before asking for the next name.
    const File& get(World& w, const std::string& name) {
        for (const File& f : files)
            if (f.name == name) return f;
        std::string path =
            (std::filesystem::path(UiScreens::default_content_dir()) / "clips" / name).string();
        ClipFileLoad load = ContentFiles::clip_file(w, path);
        files.push_back({name, std::move(load.clips), std::move(load.error)});
        return files.back();
    }
};

// Adds the Animation component only after the file has loaded. On an error the object stays
// without one and the caller gets null, so the result must be checked before use.
Animation* clips_on(World& w, GameObject& o, const std::string& file) {
    const ContactClips::File& f = w.statics<ContactClips>().get(w, file);
    if (!f.error.empty()) {
        w.log().error(f.error + "; its clips are not played");
        return nullptr;
    }
    Animation& a = o.add_component<Animation>();
    for (const ClipRef& c : f.clips) a.add_clip(c);
    return &a;
}

// Never returns null: an empty layout stands in after a failed load, which lets build_contacts
// dereference the result unconditionally.
std::shared_ptr<const UiLayout> contact_layout(World& w) {
    std::string error;
    std::shared_ptr<const UiLayout> layout = w.statics<UiScreens>().get("race_contacts", error);
    if (layout) return layout;
    w.log().error(error + "; the race runs without its health bar and banners");
    auto empty = std::make_shared<UiLayout>();
    empty->path = "race_contacts";
    return empty;
}

// A clear bubble around the bike while a shield is held.
GameObject& shield_bubble(World& w, GameObject& parent) {
    GameObject& s =
        LowPolyModels::add_mesh(w, &parent, "shield", LowPolyModels::unit_sphere(),
                                {0.35f, 0.80f, 1.0f, 0.30f}, {0, 3.2f, 0}, {}, {7.5f, 7.5f, 10.5f});
    MeshRenderer* r = s.get_component<MeshRenderer>();
    r->material.transparent = true;
    r->material.unlit = true;
    r->cast_shadow = false;
    // Starts hidden. The handler receives the object through its shield field.
    s.set_active(false);
    return s;
}

// Gold sparks circling over the rider for a moment after a star.
GameObject& star_sparks(World& w, GameObject& parent) {
    GameObject& root = w.create_object("StartParticle", &parent);
    root.set_local_position({0, 7.5f, 0});
    for (int i = 0; i < 8; ++i) {
        // Eight sparks at 45 degree steps close the circle. With i = 2 the angle is 90 and the
        // spark sits at x = 3.2, z = 0; odd ones are raised by 0.6, which makes the ring zigzag.
        float a = float(i) * 45;
        float rad = a * 3.14159265f / 180;
        Vec3 p{3.2f * std::sin(rad), 0.6f * float(i % 2), 3.2f * std::cos(rad)};
        GameObject& spark =
            LowPolyModels::add_mesh(w, &root, "spark", LowPolyModels::unit_box(),
                                    {1.0f, 0.85f, 0.20f, 1}, p, {45, a, 45}, {0.7f, 0.7f, 0.7f});
        MeshRenderer* r = spark.get_component<MeshRenderer>();
        r->material.unlit = true;
        r->cast_shadow = false;
    }
    root.set_active(false);
    return root;
}

// Wires one bar per entry of kBarHealth. For n = 6 it looks up health_bar_6, the segments
// health_6_1 to health_6_6 and health_6_burst, so the layout's element names must follow this
// pattern. A missing bar is skipped and the others keep their own pallet slots.
void health_bars(UiTree& ui, GameObject& holder) {
    activate_health_pallet& chooser = holder.add_component<activate_health_pallet>();
    for (size_t v = 0; v < 3; ++v) {
        int n = kBarHealth[v];
        std::string base = "health_" + std::to_string(n);
        GameObject* bar = ui.require("health_bar_" + std::to_string(n));
        if (!bar) continue;
        bar->set_tag("Health");
        auto& patch = bar->add_component<deaactive_health_patch>();
        // Segments are appended in number order, so segment i lands at index i - 1.
        for (int i = 1; i <= n; ++i)
            patch.patches.emplace_back(ui.require(base + "_" + std::to_string(i)));
        patch.particles = ui.require(base + "_burst");
        patch.move_particles_along_y = -kSegmentPitch;
        chooser.pallet[v] = bar;
    }
}

}  // namespace

void build_contacts(World& world, RaceRig& rig) {
    GameObject* bike = rig.bike.get();
    if (!bike) return;

    // Contacts stay off until the start arms them.
    BoxCollider& box = bike->add_component<BoxCollider>();
    box.is_trigger = false;
    // The centre lies at half the height, so the box rises from the bike's origin to 6 above it.
    box.center = {0, 3, 0};
    box.size = {3.5f, 6, 7};

    colission& c = bike->add_component<colission>();
    c.homove_obj = rig.carrier;
    c.bike = bike;
    // Without a rider the handler's anim_obj and biker are left unset. A rider whose clips fail to
    // load is still handed over, just without the autoplay clip.
    if (GameObject* heavy = rig.heavy_parnt ? rig.heavy_parnt->find("heavy") : nullptr) {
        if (Animation* a = clips_on(world, *heavy, "rider.toml")) a->autoplay = "slow_run";
        c.anim_obj = heavy;
        c.biker = heavy->find("biker-v3");
    }
    GameObject* sound = world.find_with_tag("Sound");
    c.play_death_sound_obj = sound;
    c.game_play_sound = sound;
    if (GameObject* body = rig.rotation_obj.get()) c.shield = &shield_bubble(world, *body);
    c.StartParticle = &star_sparks(world, *bike);

    GameObject* play_mode = rig.canvas ? rig.canvas->find("play_mode") : nullptr;
    if (!play_mode) world.log().error("race HUD: no 'play_mode' group; the contact HUD is on top");
    std::shared_ptr<const UiLayout> layout = contact_layout(world);
    // A null play_mode is passed on as the parent, so the HUD is still built, outside that group.
    UiTree ui = UiBuilder::build(world, *layout, play_mode);
    health_bars(ui, *ui.root());
    if (GameObject* banner = ui.require("fuel_from_canvas")) {
        clips_on(world, *banner, "fuel_banner.toml");
        c.fuel_from_canvas = banner;
    }
    c.score_of_stunt = ui.require("score_of_stunt");
}

}  // namespace skv
