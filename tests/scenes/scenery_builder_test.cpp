// The scenery of each setting: what stands where, and the colours of the sky and the light.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/camera.hpp"
#include "common/light.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "formats/level_settings.hpp"
#include "formats/track_layout.hpp"
#include "scenes/scene_catalog.hpp"
#include "scenes/scenery_builder.hpp"

namespace skv {
namespace {

using Setting = ScenerySettings::Setting;

const LevelList& shipped() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

// The kinds of object under "Scenery" and the ground, as a scene built from `level` has them.
struct Built {
    World w{1};
    std::set<std::string> kinds;
    explicit Built(const LevelSettings& level) {
        TrackLayout layout(level.segments);
        std::vector<Vec3> centre = layout.sample(4, level.closed);
        SceneryBuilder(w, level, centre).build();
        if (GameObject* s = w.find("Scenery"))
            for (GameObject* c : s->children()) kinds.insert(c->name());
    }
    // World positions of the vertices of every object of a kind.
    std::vector<Vec3> vertices(std::string_view kind) {
        std::vector<Vec3> out;
        for (GameObject* c : w.find("Scenery")->children()) {
            if (c->name() != kind) continue;
            Mat4 m = c->world_matrix();
            for (const Vertex& v : c->get_component<MeshRenderer>()->mesh->vertices)
                out.push_back(m.transform_point(v.position));
        }
        return out;
    }
};

struct SettingCase {
    Setting setting;
    std::vector<std::string> kinds;  // all must stand in the scene
};

void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << kSceneryNames[size_t(c.setting)];
}

const std::vector<SettingCase>& setting_cases() {
    static const std::vector<SettingCase> cases{
        {Setting::meadow, {"tree", "rock", "building"}},
        {Setting::harbour, {"water", "quay", "boat", "crane", "container", "lighthouse"}},
        {Setting::coast, {"water", "surf", "boat", "palm", "parasol", "beach_hut"}},
        {Setting::mountain, {"mountain", "pine", "rock", "barrier"}},
        {Setting::city, {"building", "lamp_post", "tree"}},
        {Setting::desert, {"mesa", "cactus", "dune", "rock"}},
    };
    return cases;
}

class EverySetting : public ::testing::TestWithParam<SettingCase> {};

// Each setting on the same track builds its own props, and none of another's signature
// props (water, mountains, boats) unless it is its own.
TEST_P(EverySetting, BuildsItsOwnProps) {
    const SettingCase& c = GetParam();
    LevelSettings level = *SceneCatalog::find_level(shipped(), 1);
    level.scenery = {};
    level.scenery.setting = c.setting;
    Built b(level);
    for (const std::string& k : c.kinds) EXPECT_TRUE(b.kinds.count(k)) << k;
    for (const char* signature : {"water", "mountain", "crane", "palm", "cactus", "mesa"}) {
        bool own = std::find(c.kinds.begin(), c.kinds.end(), signature) != c.kinds.end();
        EXPECT_EQ(b.kinds.count(signature) > 0, own) << signature;
    }
    ASSERT_NE(b.w.find("Ground"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, EverySetting, ::testing::ValuesIn(setting_cases()));

// Every shipped level names a setting, its scene has that setting's props, and no two levels
// share both setting and light.
TEST(SceneryBuilder, EveryShippedLevelShowsItsSetting) {
    ASSERT_GE(shipped().size(), 3u);
    std::set<std::pair<int, int>> looks;  // setting and light
    for (const auto& level : shipped()) {
        SCOPED_TRACE(level->path);
        EXPECT_NE(level->scenery.setting, Setting::meadow) << "a level file without [scenery]";
        looks.insert({int(level->scenery.setting), int(level->scenery.light)});
        Built b(*level);
        for (const std::string& k : setting_cases()[size_t(level->scenery.setting)].kinds)
            EXPECT_TRUE(b.kinds.count(k)) << k;
    }
    EXPECT_EQ(looks.size(), shipped().size()) << "two shipped levels look alike";
}

// The water lies on the side the level names: the boats float beyond the shore and the
// containers stand on land, on either side.
TEST(SceneryBuilder, HarbourWaterLiesOnTheNamedSide) {
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "water left" : "water right");
        LevelSettings level = *SceneCatalog::find_level(shipped(), 1);
        level.scenery = {};
        level.scenery.setting = Setting::harbour;
        level.scenery.water_left = left;
        Built b(level);
        float road_lo = 1e9f, road_hi = -1e9f;
        for (const TrackWaypoint& w : level.waypoints) {
            road_lo = std::min(road_lo, w.position.x);
            road_hi = std::max(road_hi, w.position.x);
        }
        std::vector<Vec3> boats = b.vertices("boat"), boxes = b.vertices("container");
        ASSERT_FALSE(boats.empty());
        ASSERT_FALSE(boxes.empty());
        for (const Vec3& p : boats)
            ASSERT_TRUE(left ? p.x < road_lo - 40 : p.x > road_hi + 40) << p.x;
        float shore = left ? road_lo - 62 : road_hi + 62;
        for (const Vec3& p : boxes) ASSERT_TRUE(left ? p.x > shore : p.x < shore) << p.x;
    }
}

// Fewer props at a lower density, none at 0 beyond the setting's fixed landmarks.
TEST(SceneryBuilder, DensityScalesTheRoadsideProps) {
    LevelSettings level = *SceneCatalog::find_level(shipped(), 1);
    level.scenery = {};
    level.scenery.setting = Setting::mountain;
    size_t pines[3];
    float densities[3] = {0, 0.5f, 2};
    for (int i = 0; i < 3; ++i) {
        level.scenery.density = densities[i];
        pines[i] = Built(level).vertices("pine").size();
    }
    EXPECT_EQ(pines[0], 0u);
    EXPECT_LT(pines[1], pines[2]);
    level.scenery.density = 0;
    EXPECT_GT(Built(level).vertices("mountain").size(), 0u);
}

// Dusk paints a warm horizon and a low sun over any setting; the far plane reaches the fog.
TEST(SceneryBuilder, DuskAndDayPaintSkyAndLight) {
    ScenerySettings day, dusk;
    day.setting = dusk.setting = Setting::mountain;
    dusk.light = ScenerySettings::Light::dusk;
    World w{1};
    GameObject& o = w.create_object("cam");
    Camera& cam = o.add_component<Camera>();
    SceneryBuilder::paint_sky(cam, day);
    Color day_horizon = cam.sky_horizon;
    EXPECT_GE(cam.far_clip, cam.fog_end);
    SceneryBuilder::paint_sky(cam, dusk);
    EXPECT_NE(cam.sky_horizon, day_horizon);
    EXPECT_GT(cam.sky_horizon.r, cam.sky_horizon.b);  // the warm glow

    GameObject& sun = w.create_object("sun");
    sun.set_local_euler({50, -35, 0});
    Light& light = sun.add_component<Light>();
    SceneryBuilder::paint_light(light, dusk);
    EXPECT_LT(sun.local_euler().x, 50);
    EXPECT_NEAR(sun.local_euler().y, 360 - 35, 1e-3);  // the sun keeps its bearing
    // Each setting has a ground of its own colour.
    std::set<std::tuple<float, float, float>> grounds;
    for (const SettingCase& c : setting_cases()) {
        ScenerySettings s;
        s.setting = c.setting;
        Color g = SceneryBuilder::palette(s).ground_a;
        grounds.insert({g.r, g.g, g.b});
    }
    EXPECT_EQ(grounds.size(), setting_cases().size());
}

}  // namespace
}  // namespace skv
