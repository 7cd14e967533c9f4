/*
 * Builds each generated mesh and texture with small known numbers and compares the result with
 * counts, extents and colours worked out by hand. The mesh tests share two helpers: one folds the
 * vertices into a bounding box, the other walks the index list for range, winding and flat
 * triangles. Ribbon tests rely on vertices coming in rows of two, left edge then right. Texture
 * tests read single pixels straight from the byte array.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/mesh_data.hpp"

namespace skv {
namespace {

struct Bounds {
    // Starts inside out, so the first vertex replaces both corners. A mesh without vertices keeps
    // these values.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};
Bounds bounds(const MeshData& m) {
    Bounds b;
    for (const Vertex& v : m.vertices)
        for (int k = 0; k < 3; ++k) {
            b.lo[k] = std::min(b.lo[k], v.position[k]);
            b.hi[k] = std::max(b.hi[k], v.position[k]);
        }
    return b;
}

// Every index in range, every normal of unit length, every triangle wound outward
// (cross(b - a, c - a) along the vertex normals) and no degenerate triangle beyond `max_flat`.
void expect_well_formed(const MeshData& m, int max_flat = 0) {
    ASSERT_FALSE(m.vertices.empty());
    // An ASSERT leaves only this helper, not the calling test. The size and range checks come
    // first because the triangle loop reads three indices at a time and follows them without
    // checking.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const Vertex& v : m.vertices) EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f);
    int flat = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vertex& a = m.vertices[m.indices[t]];
        const Vertex& b = m.vertices[m.indices[t + 1]];
        const Vertex& c = m.vertices[m.indices[t + 2]];
        Vec3 n = cross(b.position - a.position, c.position - a.position);
        // The cross product's length is twice the triangle's area. Near zero its direction is only
        // rounding noise, so the triangle is counted as flat and its winding is not tested.
        if (n.length() < 1e-7f) {
            ++flat;
            continue;
        }
        EXPECT_GT(dot(n, a.normal + b.normal + c.normal), 0) << m.name << " triangle " << t / 3;
    }
    EXPECT_LE(flat, max_flat) << m.name;
}

TEST(MeshPrimitives, ShapesHaveExpectedCountsAndOutwardFaces) {
    struct Case {
        const char* name;
        std::function<MeshRef()> make;
        size_t vertices, triangles;
    };
    // The box has 4 corners for each of 6 faces, 24 in all, since faces don't share normals. The
    // sphere's 9 rings bound 8 bands of 16 quads, 256 triangles, less 16 at each pole: 224.
    const Case cases[] = {
        {"box",
         [] {
             return make_box({2, 4, 6});
         },
         24, 12},
        // side: 2 x (16 + 1) vertices, caps: 2 x (1 + 16); 32 side and 32 cap triangles
        {"cylinder", [] { return make_cylinder(0.5f, 2, 16); }, 34 + 34, 64},
        // 9 rings of 17; the pole rows have one triangle per quad
        {"sphere", [] { return make_sphere(1, 16); }, 9 * 17, 16 * 8 * 2 - 32},
        {"ground", [] { return make_ground(100, 10); }, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRef m = c.make();
        EXPECT_EQ(m->vertices.size(), c.vertices);
        EXPECT_EQ(m->indices.size(), c.triangles * 3);
        expect_well_formed(*m);
        Bounds b = bounds(*m);
        // The sum of the corners is twice the centre, so it vanishes for a centred mesh.
        EXPECT_NEAR((b.lo + b.hi).length(), 0, 1e-4f);  // centred on the origin
        // Normals point away from the centre (the ground's point up).
        if (std::string(c.name) != "ground") {
            for (const Vertex& v : m->vertices) EXPECT_GE(dot(v.normal, v.position), -1e-4f);
        }
    }
}

TEST(MeshPrimitives, BoxSpansItsSize) {
    Bounds b = bounds(*make_box({2, 4, 6}));
    EXPECT_EQ(b.lo, (Vec3{-1, -2, -3}));
    EXPECT_EQ(b.hi, (Vec3{1, 2, 3}));
}

TEST(MeshPrimitives, SphereAndCylinderNormalsAreSmooth) {
    MeshRef s = make_sphere(2, 24);
    for (const Vertex& v : s->vertices) {
        EXPECT_NEAR(v.position.length(), 2, 1e-4f);
        Vec3 radial = v.position.normalized();
        EXPECT_NEAR(dot(radial, v.normal), 1, 1e-4f);
    }
    MeshRef c = make_cylinder(0.75f, 3, 12);
    int side = 0;
    for (const Vertex& v : c->vertices)
        if (v.normal.y == 0) {
            ++side;
            Vec3 radial = Vec3{v.position.x, 0, v.position.z} / 0.75f;
            EXPECT_NEAR((radial - v.normal).length(), 0, 1e-4f);
            EXPECT_NEAR(std::fabs(v.position.y), 1.5f, 1e-5f);
        }
    // Two rings of 12 + 1 vertices; the extra one closes each ring.
    EXPECT_EQ(side, 26);
}

// Width of the ribbon at one row: vertex 2 * row is one edge, the next vertex the other.
float edge_gap(const MeshData& m, size_t row) {
    return distance(m.vertices[row * 2].position, m.vertices[row * 2 + 1].position);
}

TEST(MeshPrimitives, OpenRibbonRunsAlongItsCentreLine) {
    // The repeated point must add no row: three distinct points give 6 vertices, and two quads
    // give 12 indices. The length is 30, so at 0.1 per unit v ends at 3.
    std::vector<Vec3> line{{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {0, 0, 30}};  // one duplicate
    MeshRef m = make_ribbon(line, 44, false, 0.1f, 0.05f);
    ASSERT_EQ(m->vertices.size(), 6u);
    EXPECT_EQ(m->indices.size(), 12u);
    expect_well_formed(*m);
    for (size_t r = 0; r < 3; ++r) EXPECT_NEAR(edge_gap(*m, r), 44, 1e-4f);
    // Left edge at -x (x is right, z forward), u across, v along the length.
    EXPECT_EQ(m->vertices[0].position, (Vec3{-22, 0.05f, 0}));
    EXPECT_EQ(m->vertices[1].position, (Vec3{22, 0.05f, 0}));
    EXPECT_EQ(m->vertices[0].uv, (Vec2{0, 0}));
    EXPECT_EQ(m->vertices[1].uv.x, 1);
    EXPECT_NEAR(m->vertices[4].uv.y, 3.0f, 1e-5f);
    for (const Vertex& v : m->vertices) EXPECT_NEAR(v.normal.y, 1, 1e-5f);
}

TEST(MeshPrimitives, ClosedRibbonKeepsItsWidthRoundATurn) {
    // A circle of radius 200 in 64 steps, driven clockwise seen from above.
    std::vector<Vec3> ring;
    for (int i = 0; i < 64; ++i) {
        float a = 2 * kPi * float(i) / 64;
        ring.push_back({200 * std::sin(a), 0, 200 * std::cos(a)});
    }
    MeshRef m = make_ribbon(ring, 44, true, 0.05f);
    // The seam row repeats the first row's position but carries the full length in v. Sharing row
    // 0 would make the texture run back to zero across the last quad.
    ASSERT_EQ(m->vertices.size(), 65u * 2);  // a seam row closes the loop
    EXPECT_EQ(m->indices.size(), 64u * 6);
    expect_well_formed(*m);
    for (size_t r = 0; r < 65; ++r) {
        EXPECT_NEAR(edge_gap(*m, r), 44, 0.1f);
        // Perpendicular to the path: the edges sit at radius 200 -+ 22.
        float rl = Vec3{m->vertices[r * 2].position.x, 0, m->vertices[r * 2].position.z}.length();
        float rr =
            Vec3{m->vertices[r * 2 + 1].position.x, 0, m->vertices[r * 2 + 1].position.z}.length();
        // Taking min and max leaves open which edge is the inner one.
        EXPECT_NEAR(std::min(rl, rr), 178, 0.2f);
        EXPECT_NEAR(std::max(rl, rr), 222, 0.2f);
    }
    EXPECT_EQ(m->vertices[128].position, m->vertices[0].position);
    // The length is that of the 64 chords, about 1256.13, not of the circle, about 1256.64. Scaled
    // by 0.05 they differ by about 0.025, more than the tolerance.
    float perimeter = 64 * 2 * 200 * std::sin(kPi / 64);
    EXPECT_NEAR(m->vertices[128].uv.y, perimeter * 0.05f, 1e-2f);
}

TEST(MeshPrimitives, RibbonOfTooFewPointsIsEmpty) {
    EXPECT_TRUE(make_ribbon({}, 10, false, 1)->vertices.empty());
    // Two equal points collapse to one, which leaves no segment to build on, even when closed.
    EXPECT_TRUE(make_ribbon({{1, 0, 1}, {1, 0, 1}}, 10, true, 1)->indices.empty());
}

// Rows are stored one after another, 4 bytes per pixel. The pointer reaches into the texture's own
// array and x and y are not checked.
const uint8_t* pixel(const TextureData& t, int x, int y) {
    return &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
}

TEST(MeshPrimitives, GeneratedTexturesAreRgba8) {
    TextureRef s = make_solid_texture({1, 0.5f, 0, 1});
    ASSERT_EQ(s->rgba.size(), size_t(s->width * s->height * 4));
    EXPECT_EQ(pixel(*s, 0, 0)[0], 255);
    // 0.5 * 255 is 127.5, and the half goes up.
    EXPECT_EQ(pixel(*s, 0, 0)[1], 128);
    EXPECT_EQ(pixel(*s, 0, 0)[2], 0);

    TextureRef c = make_checker_texture({0, 0, 0, 1}, {1, 1, 1, 1}, 4, 64);
    ASSERT_EQ(c->width, 64);
    ASSERT_EQ(c->rgba.size(), 64u * 64 * 4);
    EXPECT_EQ(pixel(*c, 0, 0)[0], 0);
    // The samples lie 64 / 4 = 16 pixels apart: one step in x changes the colour, a further step
    // in y changes it back.
    EXPECT_EQ(pixel(*c, 16, 0)[0], 255);
    EXPECT_EQ(pixel(*c, 16, 16)[0], 0);
}

TEST(MeshPrimitives, ChannelsRoundToTheNearestByteWithHalvesUp) {
    // Values at and next to every half step between two bytes, and outside 0..1.
    std::vector<float> values = {-1.0f, 0.0f, 1.0f, 2.0f, std::nanf("")};
    for (int k = 0; k < 255; ++k) {
        float half = (float(k) + 0.5f) / 255.0f;
        for (float v : {std::nextafter(half, 0.0f), half, std::nextafter(half, 1.0f)})
            values.push_back(v);
    }
    for (float v : values) {
        TextureRef t = make_solid_texture({v, v, v, 1});
        float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
        // NaN passes through clamp and has no defined lround result, so it is given its own
        // expectation, 0. For the rest lround takes halves away from zero, which is up for values
        // that aren't negative.
        long want = std::isnan(v) ? 0 : std::lround(x);
        EXPECT_EQ(long(pixel(*t, 1, 1)[0]), want) << v;
    }
}

}  // namespace
}  // namespace skv
