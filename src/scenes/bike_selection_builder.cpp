/*
 * Assembles the bike selection screen and fills in the references that model_selection works with.
 * The widgets come from a layout, the stats cards are painted pixel by pixel from the handling
 * table, and the display bikes are built from low-poly models with clips read from a file. Bikes,
 * cards and handling share one index, so their order must stay the same. The clips are cached in
 * the world's statics, and a failed read leaves the bikes without animation but the screen usable.
 */
#include "scenes/bike_selection_builder.hpp"

#include <algorithm>
#include <filesystem>
#include <string>

#include "art/bike_looks.hpp"
#include "art/low_poly_models.hpp"
#include "common/animation.hpp"
#include "common/audio_source.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "formats/animation_clip_file.hpp"
#include "formats/content_files.hpp"
#include "formats/ui_screens.hpp"
#include "menus/bike_selection.hpp"
#include "menus/level_selection.hpp"
#include "scenes/menu_stage.hpp"

namespace skv {

namespace {

// The stage sits below the middle of the view, so that the title and the buttons stay clear.
constexpr Vec3 kStageOffset{0, -3.2f, 20};
constexpr Color kWhite{1, 1, 1, 1};

// A card of three bars (lane speed, fuel saving, health), rows at 1/6, 1/2 and 5/6 of its
// height to match the labels beside it.
TextureRef stats_card(int index) {
    // The segment count is also the scale of the bars: each lit segment stands for a tenth of the
    // fill.
    constexpr int kW = 128, kH = 96, kSegments = 10;
    TextureData t;
    t.name = "bike_card_" + std::to_string(index + 1);
    t.width = kW;
    t.height = kH;
    // All bytes start at zero, so whatever the bars do not cover stays fully transparent.
    t.rgba.assign(size_t(kW * kH) * 4, 0);
    BikeHandling h = bike_handling(index);
    // Each value is scaled to a share of a full bar. A lane step of 45 gives (45 - 25) / 40 = 0.5
    // and 65 gives 1. Fuel runs the other way, since lower use is better: 0.012 fills the bar,
    // 0.015 gives 0.6, and the clamp keeps at least 0.2 lit. Health 6 gives 0.6.
    const float fill[3] = {float(h.lane_step - 25) / 40.0f,
                           std::clamp(1.0f - (h.fuel_use - 0.012f) / 0.0075f, 0.2f, 1.0f),
                           float(h.full_health) / 10.0f};
    const Color paint = BikeLooks::paint(index);
    for (int row = 0; row < 3; ++row) {
        // The centres fall at 16, 48 and 80 of the 96 pixel rows.
        int cy = kH * (1 + 2 * row) / 6;
        // Adding 0.5 rounds to the nearest segment: a fill of 0.625 gives 6.75, so 6 are lit.
        int lit = int(fill[row] * kSegments + 0.5f);
        for (int s = 0; s < kSegments; ++s) {
            Color c = s < lit ? paint : Color{0.22f, 0.25f, 0.32f, 1};
            // A segment takes 12 of the 120 usable pixels, and both ends are inclusive: the first
            // covers x 4 to 13, the next starts at 16, which leaves a gap of two pixels.
            int x0 = 4 + s * (kW - 8) / kSegments, x1 = 4 + (s + 1) * (kW - 8) / kSegments - 3;
            for (int y = cy - 7; y <= cy + 7; ++y)
                for (int x = x0; x <= x1; ++x) {
                    uint8_t* p = &t.rgba[size_t(y * kW + x) * 4];
                    float k = y < cy - 3 ? 1.15f : 1.0f;  // a lighter top edge
                    // The lighter edge can push a channel above 1; the cap keeps the product
                    // within what a byte holds.
                    p[0] = uint8_t(std::min(1.0f, c.r * k) * 255);
                    p[1] = uint8_t(std::min(1.0f, c.g * k) * 255);
                    p[2] = uint8_t(std::min(1.0f, c.b * k) * 255);
                    p[3] = 255;
                }
        }
    }
    return std::make_shared<const TextureData>(std::move(t));
}

// The clips of the display bikes, read once per world.
struct MenuBikeClips {
    bool read = false;
    std::vector<ClipRef> clips;
};

const std::vector<ClipRef>& menu_bike_clips(World& w) {
    MenuBikeClips& c = w.statics<MenuBikeClips>();
    if (!c.read) {
        // Set before the read, so a file that fails is reported once and not read again for each
        // new screen in this world.
        c.read = true;
        std::string path =
            (std::filesystem::path(w.statics<UiScreens>().content_dir) / "clips" / "menu_bike.toml")
                .string();
        ClipFileLoad load = ContentFiles::clip_file(w, path);
        if (!load.ok())
            w.log().error(load.error + "; the display bikes stand still");
        else
            c.clips = std::move(load.clips);
    }
    return c.clips;
}

void add_clips(Animation& a, const std::vector<ClipRef>& clips, bool slide) {
    // With slide set, every clip except "start" is added; without it, only "start" is.
    for (const ClipRef& clip : clips)
        if ((clip->name == "start") != slide) a.add_clip(clip);
}

GameObject& display_bike(World& w, GameObject& stage, int index,
                         const std::vector<ClipRef>& clips) {
    GameObject& bike = w.create_object("display_bike_" + std::to_string(index + 1), &stage);
    bike.set_local_euler({0, 125, 0});
    // Two nested objects share the clips: the outer bike gets all but "start", and heavy_menu
    // below it gets "start", so each Animation drives its own transform.
    add_clips(bike.add_component<Animation>(), clips, true);
    GameObject& heavy = w.create_object("heavy_menu", &bike);
    add_clips(heavy.add_component<Animation>(), clips, false);
    LowPolyModels::build_bike_and_rider(w, heavy, kWhite, kWhite, index);
    for (const char* part : {"bike_crb", "biker-v3"})
        if (GameObject* o = heavy.find(part))
            if (auto* r = o->get_component<MeshRenderer>()) r->material.color = kWhite;
    // Every display bike starts hidden, since they all stand at the same place on the stage.
    bike.set_active(false);
    return bike;
}

// The turntable the bikes stand on, with a ring of the accent colour.
void turntable(World& w, GameObject& stage) {
    LowPolyModels::add_mesh(w, &stage, "turntable", LowPolyModels::unit_cylinder(),
                            {0.16f, 0.18f, 0.24f, 1}, {0, -0.25f, 0}, {}, {10, 0.5f, 10});
    LowPolyModels::add_mesh(w, &stage, "turntable_ring", LowPolyModels::unit_cylinder(),
                            {0.95f, 0.55f, 0.12f, 1}, {0, -0.3f, 0}, {}, {10.8f, 0.4f, 10.8f});
}

}  // namespace

BikeHandling bike_handling(int index) {
    static constexpr BikeHandling table[] = {
        {45, 0.012f, 6}, {50, 0.0135f, 6}, {55, 0.015f, 8}, {60, 0.0135f, 6}, {65, 0.0135f, 10}};
    // An index out of range takes the nearest end of the table: -1 reads the first bike and 7 the
    // fifth.
    return table[std::clamp(index, 0, 4)];
}

GameObject& build_bike_selection(World& world, GameObject* main_menu) {
    UiTree ui = MenuStage::build_screen(world, "bike_selection");
    GameObject* root = ui.require("bike_selection");
    // If the layout has no such object, an empty one takes its place, so the components below
    // always have an owner and the function can return a reference.
    if (!root) root = &world.create_object("bike_selection", ui.root());
    root->set_active(false);
    root->add_component<AudioSource>();
    model_selection& ms = root->add_component<model_selection>();
    ms.Model_selection_bg = root;
    ms.Model_selection_cat = ui.require("Model_selection_cat");
    ms.prev_bg = main_menu;
    ms.score = ui.require<UiText>("score");
    ms.bike_panel = ui.require("bike_panel");
    ms.next_bike_btn = ui.require("next_bike_btn");
    ms.prev_bike_btn = ui.require("prev_bike_btn");
    ms.play_btn = ui.require("play_btn");
    ms.purchase_txt = ui.require<UiText>("purchase_txt");
    ms.lock_panel = ui.require("lock_panel");
    ms.message = ui.require<UiText>("message");
    ms.bikes_texture = BikeLooks::bike_textures();
    ms.biker_texture = BikeLooks::rider_textures();

    GameObject& stage = MenuStage::in_front_of_camera(world, *root, "bike_stage", kStageOffset);
    turntable(world, stage);
    const std::vector<ClipRef>& clips = menu_bike_clips(world);
    // Both lists grow in the same pass, so entry i of each belongs to the same bike.
    for (int i = 0; i < model_selection::kBikes; ++i) {
        ms.bikes.push_back(&display_bike(world, stage, i, clips));
        ms.bikes_panel_sprites.push_back(stats_card(i));
    }
    // Links both screens to each other when the level selection already exists; otherwise next_bg
    // is left alone here.
    if (GameObject* levels = world.find_any("level_selection")) {
        ms.next_bg = levels;
        if (auto* ls = levels->get_component<level_selection>()) ls->prev_bg = root;
    }
    return *root;
}

}  // namespace skv
