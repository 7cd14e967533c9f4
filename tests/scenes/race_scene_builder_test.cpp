// The scene catalog, the menu scenes and the race scene built from level 1, run headless.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/box_collider.hpp"
#include "common/camera.hpp"
#include "common/canvas.hpp"
#include "common/headless_device.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_button.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "ride/path_mover.hpp"
#include "ride/speed_and_lean.hpp"
#include "ride/waypoint_path.hpp"
#include "scenes/active_race.hpp"
#include "scenes/menu_scenes.hpp"
#include "scenes/race_scene_builder.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

constexpr double kFrame = 1.0 / 60;

const LevelList& shipped_levels() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

void run(World& w, double seconds) {
    for (long i = 0, n = long(seconds * 60 + 0.5); i < n; ++i) w.step(kFrame);
}

TEST(SceneCatalog, RegistersTheMenuScenesThenOneRacePerLevel) {
    World w;
    const LevelList& levels = shipped_levels();
    ASSERT_GE(levels.size(), 3u);
    SceneCatalog::register_scenes(w, levels);
    std::vector<std::string> names;
    for (int i = 0; i < w.scenes().count(); ++i) names.push_back(w.scenes().name_at(i));
    std::vector<std::string> expected{"bef_menu", "menu", "garage"};
    for (size_t n = 1; n <= levels.size(); ++n) expected.push_back("Level_" + std::to_string(n));
    EXPECT_EQ(names, expected);
    // The catalog's list of them, which a replay's scene is checked against.
    EXPECT_EQ(SceneCatalog::scene_names(levels), names);
    // Both forms of a race scene's name reach the same scene.
    EXPECT_EQ(w.scenes().index_of("level_2"), w.scenes().index_of("Level_2"));
    EXPECT_EQ(w.scenes().index_of("LEVEL_2"), 4);
}

TEST(SceneCatalog, RefusesABadLevelFileWithItsMessage) {
    auto dir =
        std::filesystem::temp_directory_path() / ("skv_catalog_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "levels");
    { std::ofstream(dir / "levels" / "level_1.toml") << "name = \"x\"\nnumber = 1\nlaps = 100\n"; }
    LevelList l;
    std::string error;
    EXPECT_FALSE(SceneCatalog::load_levels(dir.string(), l, error));
    EXPECT_NE(error.find("level_1.toml:3: field 'laps'"), std::string::npos) << error;
    EXPECT_TRUE(l.empty());
    std::filesystem::remove(dir / "levels" / "level_1.toml");
    EXPECT_FALSE(SceneCatalog::load_levels(dir.string(), l, error));
    EXPECT_NE(error.find("no level files"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

class RaceScene : public ::testing::Test {
  protected:
    void SetUp() override {
        // A returning player: the boost and slow-motion tutorials have been shown.
        w.store().set_int(keys::play_help_boost_motion, 1);
        w.store().set_int(keys::play_help_slow_motion, 1);
        SceneCatalog::register_scenes(w, shipped_levels());
        ASSERT_TRUE(w.load_scene_now("level_1"));
        const RaceRig* r = w.statics<ActiveRace>().live();
        ASSERT_NE(r, nullptr);
        rig = *r;
        mover = rig.carrier->get_component<hoMove>();
        psb = rig.bike->get_component<player_speed_and_bend>();
        ASSERT_NE(mover, nullptr);
        ASSERT_NE(psb, nullptr);
    }
    World w{3};
    RaceRig rig;
    hoMove* mover = nullptr;
    player_speed_and_bend* psb = nullptr;
};

TEST_F(RaceScene, RigIsWiredAsTheRideExpects) {
    const LevelSettings& level = *SceneCatalog::find_level(shipped_levels(), 1);
    // The path: waypoints as children, in order, with the generated names.
    PathManager* pm = rig.path->get_component<PathManager>();
    ASSERT_NE(pm, nullptr);
    ASSERT_EQ(pm->waypoints.size(), level.waypoints.size());
    for (size_t i = 0; i < pm->waypoints.size(); ++i) {
        ASSERT_EQ(pm->waypoints[i].get(), rig.path->child(i));
        EXPECT_EQ(pm->waypoints[i]->name(), level.waypoints[i].name);
    }
    // The carrier's mover.
    EXPECT_EQ(mover->pathContainer.get(), pm);
    EXPECT_FALSE(mover->onStart);  // the race start sets it off
    EXPECT_TRUE(mover->closePath);
    EXPECT_TRUE(mover->orientToPath);
    EXPECT_EQ(mover->looptype, hoMove::LoopType::loop);
    EXPECT_EQ(mover->timeValue, hoMove::TimeValue::speed);
    // The bike: first child of its parent, tagged, with its settings from the level.
    ASSERT_NE(rig.bike_parent, nullptr);  // the carrier itself or a follower of it
    EXPECT_EQ(rig.bike->parent(), rig.bike_parent);
    EXPECT_EQ(rig.bike_parent->child(0), rig.bike);
    EXPECT_EQ(rig.bike->tag(), "Player");
    EXPECT_EQ(w.find_with_tag("Player"), rig.bike);
    EXPECT_EQ(psb->player_homove_parent.get(), rig.carrier);
    EXPECT_EQ(psb->mover(), mover);
    EXPECT_EQ(psb->straight_speed, level.player.straight_speed);
    EXPECT_EQ(psb->turn_speed, level.player.turn_speed);
    EXPECT_EQ(psb->rotation_obj.get(), rig.rotation_obj);
    EXPECT_EQ(rig.rotation_obj->parent(), rig.bike);
    // The dressed meshes under the bike.
    GameObject* crb = rig.bike->find("heavy_parnt/heavy/bike_crb");
    GameObject* biker = rig.bike->find("heavy_parnt/heavy/biker-v3");
    ASSERT_NE(crb, nullptr);
    ASSERT_NE(biker, nullptr);
    EXPECT_EQ(rig.bike->find("heavy_parnt"), rig.heavy_parnt);
    ASSERT_NE(crb->get_component<MeshRenderer>(), nullptr);
    ASSERT_NE(biker->get_component<MeshRenderer>(), nullptr);
    EXPECT_FALSE(crb->get_component<MeshRenderer>()->mesh->vertices.empty());
    EXPECT_GE(crb->child_count(), 4u);    // wheels, seat, handlebar, ...
    EXPECT_GE(biker->child_count(), 2u);  // head, helmet, ...
    // The camera rig.
    EXPECT_EQ(rig.cam_follow->parent(), rig.bike);
    EXPECT_EQ(rig.cam_follow->tag(), "Cam_follow");
    EXPECT_EQ(rig.camera->parent(), rig.cam_follow);
    ASSERT_NE(rig.camera->get_component<Camera>(), nullptr);
    // Behind and above the bike, looking forward.
    Vec3 cam_local = rig.bike->inverse_transform_point(rig.camera->position());
    EXPECT_LT(cam_local.z, -5);
    EXPECT_GT(cam_local.y, 3);
    EXPECT_GT(dot(rig.camera->forward(), rig.bike->forward()), 0.9f);
    // The lap line, the race controller's object and the HUD canvas.
    BoxCollider* box = rig.lap_line->get_component<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->is_trigger);
    EXPECT_LT(distance(rig.lap_line->position(), Vec3{}), level.lap_line_distance + 1);
    EXPECT_GT(distance(rig.lap_line->position(), Vec3{}), 10);  // the start does not count as a lap
    EXPECT_NE(w.find("Canvas handler"), nullptr);
    ASSERT_NE(rig.canvas, nullptr);
    EXPECT_NE(rig.canvas->get_component<Canvas>(), nullptr);
    EXPECT_NE(rig.canvas->get_component<UiRect>(), nullptr);
}

TEST_F(RaceScene, SceneryIsTheSameEveryTimeAndOffTheRoad) {
    const LevelSettings& level = *SceneCatalog::find_level(shipped_levels(), 1);
    // The scenery's props are merged per kind; every vertex is placed in the world.
    auto vertices = [](World& world) {
        std::vector<Vec3> out;
        if (GameObject* s = world.find("Scenery"))
            for (GameObject* c : s->children()) {
                const MeshRenderer* r = c->get_component<MeshRenderer>();
                if (!r || !r->mesh || c->name() == "water") continue;
                Mat4 m = c->world_matrix();
                for (const Vertex& v : r->mesh->vertices)
                    out.push_back(m.transform_point(v.position));
            }
        return out;
    };
    std::vector<Vec3> first = vertices(w);
    EXPECT_GT(first.size(), 4000u);
    World other{77};
    SceneCatalog::register_scenes(other, shipped_levels());
    other.load_scene_now("Level_1");
    EXPECT_EQ(vertices(other), first);
    const float half_road = RaceSceneBuilder::kRoadWidth * 0.5f;
    for (const Vec3& p : first)
        for (const TrackWaypoint& wp : level.waypoints)
            ASSERT_GT(distance(Vec3{p.x, 0, p.z}, wp.position), half_road);
}

// Laps of level 1: the carrier goes round, the waypoint index wraps, and while the rider
// races the speed settles in the dead band above the straight speed on straights and
// around the turn speed in turns.
TEST_F(RaceScene, CarrierLapsTheTrackAndSpeedsSettle) {
    const LevelSettings& level = *SceneCatalog::find_level(shipped_levels(), 1);
    // Overtaken vehicles come back in front of the rider: keep it out of their way.
    rig.bike->get_component<BoxCollider>()->set_enabled(false);
    const int n = int(level.waypoints.size());
    int wraps = 0, last = 0;
    float max_gap = 0;
    float straight_lo = 1e9f, straight_hi = -1e9f, turn_lo = 1e9f, turn_hi = -1e9f;
    int aim = psb->turn_speed, settled_from = 60 * 10;
    for (int f = 0; f < 60 * 75; ++f) {
        w.step(kFrame);
        int cp = mover->currentPoint;
        ASSERT_GE(cp, 0);
        ASSERT_LT(cp, n);
        if (cp < last) {
            EXPECT_EQ(last, n - 1);
            EXPECT_EQ(cp, 0);
            ++wraps;
        }
        last = cp;
        // The carrier stays on the centre line, near its stretch's waypoints.
        Vec3 a = level.waypoints[size_t(cp)].position,
             b = level.waypoints[size_t((cp + 1) % n)].position;
        Vec3 p = rig.carrier->position();
        max_gap = std::max(max_gap, std::min(distance(p, a), distance(p, b)));
        if (psb->turn_speed != aim) {  // a lap raised the aims: give the speed time to follow
            aim = psb->turn_speed;
            settled_from = f + 60 * 4;
        }
        if (psb->current_state != player_speed_and_bend::state::alive || f < settled_from) continue;
        // Speeds relative to the aims of this frame (laps may raise the aims).
        const std::string& name = level.waypoints[size_t(cp)].name;
        const std::string& before = level.waypoints[size_t((cp + n - 3) % n)].name;
        if (name == "Waypoint" && before == "Waypoint") {  // well into a straight
            float d = mover->speed - float(psb->straight_speed);
            straight_lo = std::min(straight_lo, d);
            straight_hi = std::max(straight_hi, d);
        }
        if (name == "r" || name == "l") {
            float d = mover->speed - float(psb->turn_speed);
            turn_lo = std::min(turn_lo, d);
            turn_hi = std::max(turn_hi, d);
        }
    }
    EXPECT_GE(wraps, 2) << "the carrier goes round lap after lap";
    EXPECT_LT(max_gap, level.waypoint_spacing * 0.75f);
    // On the long straights the speed reaches the aim and stays in the dead band of 5 above it.
    EXPECT_LT(straight_lo, 0.0f);
    EXPECT_GE(straight_hi, 0.0f);
    EXPECT_LE(straight_hi, 5.5f);
    // In the turns the speed comes down to the turn speed and hovers there, never far below.
    EXPECT_LT(turn_lo, 0.0f);
    EXPECT_GT(turn_lo, -2.0f);
    EXPECT_GT(turn_hi, 20.0f);  // it enters turns faster than the turn speed
}

TEST_F(RaceScene, BodyLeansIntoTurns) {
    const LevelSettings& level = *SceneCatalog::find_level(shipped_levels(), 1);
    float right_lean = 0;
    bool leaned_right = false, straight_again = false;
    for (int f = 0; f < 60 * 40; ++f) {
        w.step(kFrame);
        float z = rig.rotation_obj->local_euler().z;
        const std::string& name = level.waypoints[size_t(mover->currentPoint)].name;
        if (name == "r" && z > 180) {
            right_lean = std::max(right_lean, 360 - z);
            leaned_right = true;
        }
        if (leaned_right && name == "Waypoint" && (z < 1 || z > 359)) straight_again = true;
    }
    EXPECT_TRUE(leaned_right);
    EXPECT_NEAR(right_lean, float(level.player.turn_angle), 2);
    EXPECT_TRUE(straight_again);
}

TEST_F(RaceScene, ReloadingTheRaceBuildsAFreshRig) {
    run(w, 5);
    w.load_scene("Level_1");
    w.step(kFrame);
    const RaceRig* r = w.statics<ActiveRace>().live();
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->carrier->get_component<hoMove>(), nullptr);
    EXPECT_EQ(r->carrier->get_component<hoMove>()->currentPoint, 0);
    w.load_scene("menu");
    w.step(kFrame);
    EXPECT_EQ(w.statics<ActiveRace>().live(), nullptr);
}

}  // namespace
}  // namespace skv
