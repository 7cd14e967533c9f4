#include "art/pickup_models.hpp"

#include <gtest/gtest.h>

#include "common/box_collider.hpp"
#include "common/mesh_renderer.hpp"

namespace skv {
namespace {

// Every template is a root whose one child carries the tag of the contact table and a
// trigger box that reaches the road, with meshes to see; removing the root removes it all.
TEST(PickupModels, EveryTemplateCarriesItsTaggedTriggerAndAModel) {
    for (const PickupModels::Entry& e : PickupModels::all()) {
        World w;
        GameObject& root = w.instantiate(e.build, {0, 0, 0});
        ASSERT_EQ(root.child_count(), 1u) << e.name;
        GameObject* trigger = root.child(0);
        EXPECT_EQ(trigger->tag(), e.tag) << e.name;
        BoxCollider* box = trigger->get_component<BoxCollider>();
        ASSERT_NE(box, nullptr) << e.name;
        EXPECT_TRUE(box->is_trigger);
        int meshes = 0;
        for (GameObject* m : trigger->children())
            if (MeshRenderer* r = m->get_component<MeshRenderer>()) {
                ++meshes;
                ASSERT_TRUE(r->mesh) << e.name;
                EXPECT_FALSE(r->mesh->indices.empty()) << e.name;
            }
        EXPECT_GE(meshes, 1) << e.name;
        EXPECT_EQ(PickupModels::find(e.name), &e);
        EXPECT_NE(PickupModels::name_list().find(e.name), std::string_view::npos);
        w.destroy(root);
        w.step(1.0 / 60);
        EXPECT_EQ(w.find_with_tag(e.tag), nullptr) << e.name;
    }
    EXPECT_EQ(PickupModels::find("rocket"), nullptr);
}

// An upright pickup placed as the spawners place it, turned (270, yaw, 0) at its height above
// the road, stands up with its trigger reaching down to the road.
TEST(PickupModels, UprightPickupsStandUpAndReachTheRoad) {
    struct Row {
        const char* name;
        float height;
    };
    for (Row row : {Row{"checkpoint", 10.5f}, Row{"cash", 6.75f}}) {
        World w;
        GameObject& root =
            w.instantiate(PickupModels::find(row.name)->build, {0, row.height, 0}, {270, 30, 0});
        BoxCollider::WorldBox b = root.child(0)->get_component<BoxCollider>()->world_box();
        EXPECT_LE(b.center.y - b.reach().y, 0.5f) << row.name;
        EXPECT_GE(b.center.y + b.reach().y, 6.0f) << row.name;
        EXPECT_NEAR(dot(root.child(0)->up(), {0, 1, 0}), 1, 1e-4f) << row.name;
    }
}

}  // namespace
}  // namespace skv
