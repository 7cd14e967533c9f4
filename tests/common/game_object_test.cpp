#include <gtest/gtest.h>

#include "common/world.hpp"

namespace skv {
namespace {

// The world matrix and rotation made the long way, from the local values up the chain.
Mat4 fold_matrix(const GameObject& o) {
    Mat4 m = Mat4::trs(o.local_position(), Quat::euler(o.local_euler()), o.local_scale());
    for (const GameObject* p = o.parent(); p; p = p->parent())
        m = Mat4::trs(p->local_position(), Quat::euler(p->local_euler()), p->local_scale()) * m;
    return m;
}

void expect_same(const Mat4& a, const Mat4& b, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.m[i], b.m[i]) << what << " at " << i;
}

TEST(GameObject, WorldValuesFollowEveryChangeUpTheChainAndAReparenting) {
    World w;
    GameObject& root = w.create_object("root");
    GameObject& mid = w.create_object("mid", &root);
    GameObject& leaf = w.create_object("leaf", &mid);
    GameObject& other = w.create_object("other");
    root.set_position({1, 2, 3});
    mid.set_local_euler({0, 30, 0});
    leaf.set_local_position({0, 0, 5});
    other.set_local_euler({10, 0, 0});
    expect_same(leaf.world_matrix(), fold_matrix(leaf), "first read");
    Vec3 before = leaf.position();
    EXPECT_EQ(leaf.position(), before) << "a second read gives the same";

    root.set_local_position({4, 0, 0});
    expect_same(leaf.world_matrix(), fold_matrix(leaf), "root moved");
    mid.set_local_scale({2, 2, 2});
    expect_same(leaf.world_matrix(), fold_matrix(leaf), "middle scaled");
    root.set_local_euler({0, 0, 45});
    expect_same(leaf.world_matrix(), fold_matrix(leaf), "root turned");
    EXPECT_NEAR(dot(leaf.rotation().rotate({0, 0, 1}),
                    fold_matrix(leaf).transform_vector({0, 0, 1}) * 0.5f),
                1, 1e-5)
        << "rotation turned with the root";

    mid.set_parent(&other, false);
    expect_same(leaf.world_matrix(), fold_matrix(leaf), "reparented");
    Quat q = leaf.rotation();
    Quat want = other.local_rotation() * mid.local_rotation() * leaf.local_rotation();
    EXPECT_NEAR(q.x, want.x, 1e-6);
    EXPECT_NEAR(q.y, want.y, 1e-6);
    mid.set_parent(nullptr, true);
    expect_same(leaf.world_matrix(), fold_matrix(leaf), "made a root, keeping its place");
}

}  // namespace
}  // namespace skv
