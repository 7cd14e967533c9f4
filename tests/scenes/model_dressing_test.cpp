// The models of content/models laid over the built objects: the race's bike and rider, the
// traffic, the hurdles and the menu's display bikes carry the loaded meshes, and the objects,
// their transforms and colliders stay exactly as the built look has them.

#include "art/model_set.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "art/hurdle_models.hpp"
#include "art/pickup_models.hpp"
#include "common/box_collider.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "formats/model_file.hpp"
#include "formats/ui_screens.hpp"
#include "race_flow/intro_switch.hpp"
#include "scenes/race_scene_builder.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

// Loaded once and shared, which the mesh checks rely on: they compare mesh references, so the
// worlds and the expected models must come from the same set. The text after the EXPECT is built
// only on failure, so front() is not reached on an empty list.
const std::shared_ptr<const ModelSet>& shipped_models() {
    static const std::shared_ptr<const ModelSet> set = [] {
        std::vector<std::string> warnings;
        auto s = ModelFile::load_all(SKV_CONTENT_DIR, warnings);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        return s;
    }();
    return set;
}

const LevelList& shipped_levels() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

// Keeps the order of the object's components, since expect_node_on pairs the renderers with the
// model's materials by position.
std::vector<const MeshRenderer*> renderers(const GameObject& o) {
    std::vector<const MeshRenderer*> out;
    for (const auto& c : o.components())
        if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) out.push_back(r);
    return out;
}

// The node's meshes are the object's renderers' meshes, in the file's order of materials.
void expect_node_on(const GameObject* o, const Model& model, const std::string& path) {
    ASSERT_NE(o, nullptr) << path;
    // Looks the node up by its full path in the model, which may include the root's name, while
    // the caller finds the object itself. If a path occurred twice, the last node would win.
    const ModelNode* node = nullptr;
    for (const ModelNode& n : model.nodes)
        if (n.path == path) node = &n;
    ASSERT_NE(node, nullptr) << model.name << " has no node " << path;
    std::vector<const MeshRenderer*> rs = renderers(*o);
    // Has to stop the helper on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(rs.size(), node->primitives.size()) << path;
    for (size_t i = 0; i < rs.size(); ++i) {
        EXPECT_EQ(rs[i]->mesh, node->primitives[i].mesh) << path << " material " << i;
        // The colour check starts at the second material, so a different colour on the first does
        // not fail here; its mesh is still compared.
        if (i > 0) {
            EXPECT_EQ(rs[i]->material.color, node->primitives[i].look.color) << path;
        }
    }
}

// Every object with its path, tag, state, transform, colliders and the count of its other
// components: all that the game reads of the scene.
std::string layout(const World& w) {
    // Builds one text line per object in the world's order, so two layouts are equal only if the
    // objects were also created in the same order.
    std::string out;
    char line[512];
    for (const auto& o : w.objects()) {
        // The world's list can hold empty slots, which are passed over.
        if (!o) continue;
        std::string path = o->name();
        // Climbs from the object to its root, putting each parent in front: "seat" becomes
        // "bike_crb/seat", then "heavy/bike_crb/seat".
        for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
        Vec3 a = o->local_position(), e = o->local_euler(), s = o->local_scale();
        int others = 0;
        // Renderers are left out of the count because a model needs one for each of its materials,
        // so their number may differ between a dressed and a plain object.
        for (const auto& c : o->components()) others += !dynamic_cast<MeshRenderer*>(c.get());
        // %a writes the exact value of a float, so even a difference in the last bit shows up,
        // where a rounded decimal could hide it.
        std::snprintf(line, sizeof line, "%s [%s] %d p(%a %a %a) e(%a %a %a) s(%a %a %a) c%d",
                      path.c_str(), o->tag().c_str(), int(o->active_self()), a.x, a.y, a.z, e.x,
                      e.y, e.z, s.x, s.y, s.z, others);
        out += line;
        for (const auto& c : o->components())
            if (auto* b = dynamic_cast<const BoxCollider*>(c.get())) {
                std::snprintf(line, sizeof line, " box(%a %a %a | %a %a %a | %d)", b->center.x,
                              b->center.y, b->center.z, b->size.x, b->size.y, b->size.z,
                              int(b->is_trigger));
                out += line;
            }
        out += "\n";
    }
    return out;
}

// A race of level 1 as after a restart, on saved bike `player`, with or without the models.
struct ModelRace {
    World w{3};
    RaceRig rig;
    ModelRace(int player, bool models) {
        // The shelf is filled before the scene is loaded, so the models are there when its objects
        // are built. With models false it is left alone and the built look remains.
        if (models) w.statics<ModelShelf>().models = shipped_models();
        w.statics<UiScreens>().content_dir = SKV_CONTENT_DIR;
        handle_intro_and_play::ist_time(w) = false;
        // The saved bike counts from 1, and the two flags after it mark the tutorials as already
        // shown.
        w.store().set_int("Player", player);
        w.store().set_int("play_help_boost_motion", 1);
        w.store().set_int("play_help_slow_motion", 1);
        SceneCatalog::register_scenes(w, shipped_levels());
        EXPECT_TRUE(w.load_scene_now("Level_1"));
    }
};

TEST(ModelDressing, TheRaceBikeAndRiderAreTheChosenBikesModels) {
    const ModelSet& set = *shipped_models();
    // Takes the first, middle and last bike; the saved number is one more than the model index, so
    // player 5 is compared with bike(4).
    for (int player : {1, 3, 5}) {
        SCOPED_TRACE(player);
        ModelRace race(player, true);
        GameObject* heavy = race.w.find_any("heavy_parnt")->find("heavy");
        ASSERT_NE(heavy, nullptr);
        const Model& bike = *set.find(ModelDressing::bike(player - 1));
        expect_node_on(heavy->find("bike_crb"), bike, "bike_crb");
        expect_node_on(heavy->find("bike_crb/wheel_front"), bike, "bike_crb/wheel_front");
        expect_node_on(heavy->find("bike_crb/wheel_back"), bike, "bike_crb/wheel_back");
        expect_node_on(heavy->find("biker-v3"), *set.find("rider"), "biker-v3");
        // The built parts the model stands for draw nothing.
        for (const char* part : {"bike_crb/seat", "bike_crb/headlight", "biker-v3/helmet"})
            EXPECT_EQ(heavy->find(part)->get_component<MeshRenderer>()->mesh, nullptr) << part;
        // The skins still go to the paint and the suit.
        const MeshRenderer* paint = heavy->find("bike_crb")->get_component<MeshRenderer>();
        // The model replaces the mesh but must leave the skin's texture in place on the same
        // renderer.
        EXPECT_NE(paint->material.main_texture, nullptr);
    }
}

TEST(ModelDressing, TrafficAndHurdlesCarryTheirModels) {
    const ModelSet& set = *shipped_models();
    ModelRace race(1, true);
    // The first mesh of the first node serves as each model's mark, to tell which one a traffic
    // bike carries.
    const MeshRef sport = set.find("bike_1")->nodes[0].primitives[0].mesh;
    const MeshRef cruiser = set.find("cruiser")->nodes[0].primitives[0].mesh;
    int sports = 0, cruisers = 0;
    std::vector<GameObject*> groups;
    race.w.find_all_with_tag("Traffic", groups);
    ASSERT_FALSE(groups.empty());
    for (const auto& o : race.w.objects()) {
        if (!o || o->name() != "bike_crb") continue;
        bool traffic = false;
        // Walks up the parents to see whether the bike belongs to a traffic group. The player's
        // bike has a bike_crb of its own, which must not be counted.
        for (const GameObject* p = o->parent(); p; p = p->parent())
            for (GameObject* g : groups) traffic |= p == g;
        if (!traffic) continue;
        const MeshRef m = o->get_component<MeshRenderer>()->mesh;
        sports += m == sport;
        cruisers += m == cruiser;
        EXPECT_TRUE(m == sport || m == cruiser) << (m ? m->name : "no mesh");
    }
    // Both kinds must turn up at least once, or the loop could pass without having met a single
    // traffic bike.
    EXPECT_GT(sports, 0);
    EXPECT_GT(cruisers, 0);

    World plain(1), dressed(1);
    dressed.statics<ModelShelf>().models = shipped_models();
    GameObject& a = HurdleModels::ambulance(plain, nullptr);
    GameObject& b = HurdleModels::ambulance(dressed, nullptr);
    expect_node_on(b.find("ambulance_body"), *set.find("ambulance"),
                   "ambulance_hurdle/ambulance_body");
    // The box object is still there in the dressed world but draws nothing, while the plain one
    // keeps its mesh, as checked below. That is why the two layouts can be equal.
    EXPECT_EQ(b.find("ambulance_body/box")->get_component<MeshRenderer>()->mesh, nullptr);
    EXPECT_EQ(layout(plain), layout(dressed));
    EXPECT_NE(a.find("ambulance_body/box")->get_component<MeshRenderer>()->mesh, nullptr);
    // Built only after the layouts were compared, since these cones go into the dressed world
    // alone and would make the two differ.
    GameObject& cones = HurdleModels::cones(dressed, nullptr);
    expect_node_on(cones.find("cone"), *set.find("cone"), "cone");
}

TEST(ModelDressing, EveryPickupWithAModelCarriesItAndKeepsItsTrigger) {
    const ModelSet& set = *shipped_models();
    int dressed_kinds = 0;
    for (const PickupModels::Entry& e : PickupModels::all()) {
        SCOPED_TRACE(std::string(e.name));
        World plain(1), dressed(1);
        dressed.statics<ModelShelf>().models = shipped_models();
        GameObject& root = e.build(dressed);
        e.build(plain);
        // Compared before the kinds without a model are skipped, so those too must come out the
        // same in both worlds.
        EXPECT_EQ(layout(plain), layout(dressed));
        const Model* model = set.find(root.name());
        if (!model) continue;  // the stunt ramp keeps its striped wedge
        ++dressed_kinds;
        // Drops the root's name from the path, as the search starts at the root: "a/b" becomes
        // "b". A path with no slash stays whole, because npos + 1 wraps to 0.
        for (const ModelNode& n : model->nodes)
            expect_node_on(root.find(n.path.substr(n.path.find('/') + 1)), *model, n.path);
    }
    // Kinds without a model are skipped quietly, so this count catches a model that no longer
    // matches its pickup's name. It has to follow when a dressed kind is added or removed.
    EXPECT_EQ(dressed_kinds, 9);
}

TEST(ModelDressing, TheMenusDisplayBikesAreTheFiveModels) {
    World w(2);
    w.statics<ModelShelf>().models = shipped_models();
    SceneCatalog::register_scenes(w, shipped_levels());
    ASSERT_TRUE(w.load_scene_now("menu"));
    // The display bikes are named from 1 and the models indexed from 0, so display_bike_5 must
    // carry bike(4).
    for (int i = 0; i < 5; ++i) {
        GameObject* bike = w.find_any("display_bike_" + std::to_string(i + 1));
        ASSERT_NE(bike, nullptr) << i;
        expect_node_on(bike->find("heavy_menu/bike_crb"),
                       *shipped_models()->find(ModelDressing::bike(i)), "bike_crb");
    }
}

// The models change what is drawn and nothing the game reads: the same objects in the same
// places with the same colliders, with or without them, in a race and in the menu.
TEST(ModelDressing, TheModelsLeaveEveryObjectTransformAndColliderAsBuilt) {
    // Each pair differs only in the models flag, so a difference in the layouts can be put down to
    // the dressing.
    for (int player : {1, 4}) {
        ModelRace plain(player, false), dressed(player, true);
        EXPECT_EQ(layout(plain.w), layout(dressed.w)) << player;
    }
    // The menu gets the same comparison, with both worlds made with the same argument and loaded
    // the same way.
    World plain(2), dressed(2);
    dressed.statics<ModelShelf>().models = shipped_models();
    for (World* w : {&plain, &dressed}) {
        SceneCatalog::register_scenes(*w, shipped_levels());
        ASSERT_TRUE(w->load_scene_now("menu"));
    }
    EXPECT_EQ(layout(plain), layout(dressed));
}

}  // namespace
}  // namespace skv
