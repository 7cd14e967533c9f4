#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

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

// Grouping objects at the origin are passed over when world matrices are made; what comes
// out must still be the long way's bits, signed zeros and non-finite values included.
// A repeated set_euler is passed over only while nothing it depends on changed: each call
// leaves the local angles that a fresh object under the same parent would get.
TEST(GameObject, RepeatedSetEulerFollowsTheParentAndOwnTurns) {
    World w;
    GameObject& root = w.create_object("root");
    GameObject& mid = w.create_object("mid", &root);
    GameObject& leaf = w.create_object("leaf", &mid);
    root.set_local_euler({0, 30, 0});
    mid.set_local_euler({10, 0, 5});
    const Vec3 given{20, 45, 12};
    auto expect_fresh = [&](const char* what) {
        GameObject& fresh = w.create_object("fresh", &mid);
        fresh.set_euler(given);
        const Vec3 a = leaf.local_euler(), b = fresh.local_euler();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], b[i]) << what << " axis " << i;
        w.destroy(fresh);
    };
    leaf.set_euler(given);
    expect_fresh("first");
    leaf.set_euler(given);
    expect_fresh("repeated");
    root.set_local_euler({0, 31, 0});  // the grandparent turns
    leaf.set_euler(given);
    expect_fresh("grandparent turned");
    leaf.set_local_euler({1, 2, 3});  // the object itself is turned another way
    leaf.set_euler(given);
    expect_fresh("own turn");
    leaf.set_parent(&root);  // a new parent
    leaf.set_parent(&mid);
    leaf.set_local_euler({1, 2, 3});
    leaf.set_euler(given);
    expect_fresh("reparented");
}

TEST(GameObject, IdentityAncestorsCountForNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vec3 position, euler, scale;
        bool turned_middle;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 180, 0}, {1, 1, 1}, false},  // a turn that leaves -0 in the matrix
        {{-0.0f, 2, -3}, {90, 0, 0}, {1, 1, 1}, false},
        {{1, 2, 3}, {10, 20, 30}, {-1, 2, 0.5f}, false},
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, false},  // identities all the way down
        {{inf, 0, 0}, {0, 45, 0}, {1, 1, 1}, false},
        {{1, 2, 3}, {0, 180, 0}, {1, 1, 1}, true},  // a turned object between the identities
    };
    auto bits_of = [](const auto& v) {
        std::array<uint32_t, sizeof v / sizeof(float)> b{};
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = std::bit_cast<uint32_t>(reinterpret_cast<const float*>(&v)[i]);
        return b;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.position.x << " turned " << c.euler.y
                                        << (c.turned_middle ? " under a turn" : ""));
        World w;
        GameObject& root = w.create_object("root");
        GameObject& group = w.create_object("group", &root);
        GameObject& mid = w.create_object("mid", &group);
        GameObject& leaf = w.create_object("leaf", &mid);
        if (c.turned_middle) mid.set_local_euler({0, 30, 0});
        leaf.set_local_position(c.position);
        leaf.set_local_euler(c.euler);
        leaf.set_local_scale(c.scale);
        const Vec3 to{-0.0f, 5, -7}, angles{350, 10, 0};
        if (!c.turned_middle) {
            // The same bits as an object at the root, read and written.
            EXPECT_EQ(bits_of(leaf.world_matrix().m), bits_of(leaf.local_matrix().m));
            EXPECT_EQ(bits_of(leaf.position()), bits_of(leaf.local_position()));
            EXPECT_EQ(bits_of(leaf.rotation()), bits_of(leaf.local_rotation()));
            EXPECT_EQ(bits_of(leaf.euler()), bits_of(leaf.local_euler()));
            leaf.set_position(to);
            EXPECT_EQ(bits_of(leaf.local_position()), bits_of(to));
            leaf.set_euler(angles);
            EXPECT_EQ(bits_of(leaf.local_euler()), bits_of(angles));
            continue;
        }
        // A turned ancestor counts, the identities around it do not.
        expect_same(leaf.world_matrix(), fold_matrix(leaf), "under a turn");
        expect_same(mid.world_matrix(), fold_matrix(mid), "the turn itself");
        const Vec3 want = fold_matrix(mid).inverse_affine().transform_point(to);
        leaf.set_position(to);
        for (int a = 0; a < 3; ++a) EXPECT_EQ(leaf.local_position()[a], want[a]) << "axis " << a;
        leaf.set_euler(angles);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(leaf.euler()[a], angles[a], 1e-3f) << "axis " << a;
        EXPECT_NEAR(leaf.local_euler().y, 340, 1e-3f);
    }
}

}  // namespace
}  // namespace skv
