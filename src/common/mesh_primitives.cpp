// Generated meshes and textures: boxes, cylinders, spheres, ground, ribbons, plain textures.
//
// Triangles are wound so that cross(b - a, c - a) points along the outward normal.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/mesh_data.hpp"

namespace skv {

namespace {

// Collects one mesh. vertex() returns the index that the face methods take, and those read
// positions back from it, so add the vertices before their faces. done() moves the mesh out and
// must be the last call.
class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh_.vertices.push_back({p, n, uv});
        return uint32_t(mesh_.vertices.size() - 1);
    }
    // A triangle facing along `facing`; the winding is fixed up when it faces the other way.
    void triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 facing) {
        const auto& v = mesh_.vertices;
        Vec3 n = cross(v[b].position - v[a].position, v[c].position - v[a].position);
        // Swapping two corners reverses the cross product. A triangle without area gives a dot of
        // 0 and keeps its order.
        if (dot(n, facing) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // A quad a-b-c-d (in order round its edge) facing along `facing`.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 facing) {
        triangle(a, b, c, facing);
        triangle(a, c, d, facing);
    }
    // Faces each triangle along the average normal of its vertices.
    void smooth_triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh_.vertices;
        // The sum serves as the average, since triangle() looks at the sign of the dot product and
        // not at its size.
        triangle(a, b, c, v[a].normal + v[b].normal + v[c].normal);
    }
    MeshData& mesh() { return mesh_; }
    MeshRef done() { return std::make_shared<const MeshData>(std::move(mesh_)); }

  private:
    MeshData mesh_;
};

void put_pixel(TextureData& t, int x, int y, Color c) {
    // There is no bounds check: x and y must lie inside the texture. At width 64, pixel (3, 2)
    // starts at byte (2 * 64 + 3) * 4 = 524.
    uint8_t* p = &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
    p[0] = channel_byte(c.r);
    p[1] = channel_byte(c.g);
    p[2] = channel_byte(c.b);
    p[3] = channel_byte(c.a);
}

}  // namespace

TextureData blank_texture(std::string name, int w, int h) {
    TextureData t;
    t.name = std::move(name);
    t.width = std::max(w, 1);
    t.height = std::max(h, 1);
    // 255 in all four channels is opaque white. Widening to size_t before multiplying keeps large
    // sizes from overflowing int.
    t.rgba.assign(size_t(t.width) * size_t(t.height) * 4, 255);
    return t;
}

MeshRef make_box(Vec3 size) {
    MeshBuilder b("box");
    Vec3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        Vec3 n = f[0], u = f[1], v = f[2];
        auto corner = [&](float su, float sv) {
            // p is a corner of the cube from -1 to 1, which the half size then stretches: for size
            // (2, 4, 6) the first corner of the +x face, (1, -1, -1), lands at (1, -2, -3).
            Vec3 p = n + u * su + v * sv;
            return b.vertex(scale(p, h), n, {(su + 1) * 0.5f, (1 - sv) * 0.5f});
        };
        // Each face gets four vertices of its own, because a corner shared between faces would
        // need three different normals.
        uint32_t a = corner(-1, -1), c1 = corner(1, -1), c2 = corner(1, 1), d = corner(-1, 1);
        b.quad(a, c1, c2, d, n);
    }
    return b.done();
}

MeshRef make_tiled_box(Vec3 size, Vec2 tile) {
    MeshBuilder b("tiled_box");
    Vec3 h = size * 0.5f;
    // The lower bound keeps a zero or negative tile from dividing by zero or flipping the texture.
    const float tx = std::max(tile.x, 1e-3f), ty = std::max(tile.y, 1e-3f);
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        Vec3 n = f[0], u = f[1], v = f[2];
        // The face's width and height in units.
        const float w = std::fabs(dot(u, size)), ht = std::fabs(dot(v, size));
        const bool side = n.y == 0;
        auto corner = [&](float su, float sv) {
            Vec3 p = n + u * su + v * sv;
            const float across = (su + 1) * 0.5f * w / tx;
            // Size (4, 3, 2) with tile (2, 1) gives the +z face 4 / 2 = 2 repeats across and 3 / 1
            // = 3 down, and the top 2 across and 2 / 2 = 1 down.
            const float down = (1 - sv) * 0.5f * ht / (side ? ty : tx);
            return b.vertex(scale(p, h), n, {across, down});
        };
        uint32_t a = corner(-1, -1), c1 = corner(1, -1), c2 = corner(1, 1), d = corner(-1, 1);
        b.quad(a, c1, c2, d, n);
    }
    return b.done();
}

MeshRef make_cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshBuilder b("cylinder");
    float hy = height * 0.5f;
    // Side: a seam column repeats the first for the texture's wrap.
    uint32_t side0 = uint32_t(b.mesh().vertices.size());
    // The loop includes i == segments: 16 segments make 17 columns, the last at the first one's
    // place but with u = 1 instead of 0.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        Vec3 n{std::sin(a), 0, std::cos(a)};
        float u = float(i) / float(segments);
        b.vertex({n.x * radius, -hy, n.z * radius}, n, {u, 1});
        b.vertex({n.x * radius, hy, n.z * radius}, n, {u, 0});
    }
    for (int i = 0; i < segments; ++i) {
        // A column is a bottom vertex followed by a top one, so k and k + 1 belong to column i, k
        // + 2 and k + 3 to column i + 1.
        uint32_t k = side0 + uint32_t(i) * 2;
        b.smooth_triangle(k, k + 1, k + 3);
        b.smooth_triangle(k, k + 3, k + 2);
    }
    // Caps.
    for (float sy : {1.0f, -1.0f}) {
        // The caps can't reuse the side's rim vertices, whose normals point outward rather than
        // along y.
        Vec3 n{0, sy, 0};
        uint32_t centre = b.vertex({0, hy * sy, 0}, n, {0.5f, 0.5f});
        uint32_t ring0 = uint32_t(b.mesh().vertices.size());
        for (int i = 0; i < segments; ++i) {
            float a = 2 * kPi * float(i) / float(segments);
            float s = std::sin(a), c = std::cos(a);
            b.vertex({s * radius, hy * sy, c * radius}, n, {0.5f + s * 0.5f, 0.5f - c * 0.5f});
        }
        // A cap's ring has no seam column, so the modulo joins its last vertex to its first.
        for (int i = 0; i < segments; ++i)
            b.triangle(centre, ring0 + uint32_t(i), ring0 + uint32_t((i + 1) % segments), n);
    }
    return b.done();
}

MeshRef make_sphere(float radius, int segments) {
    int lon = std::max(segments, 3);
    // Two rows are the least that work: with one, both tests in the triangle loop below would skip
    // everything.
    int lat = std::max(segments / 2, 2);
    MeshBuilder b("sphere");
    for (int j = 0; j <= lat; ++j) {
        float theta = kPi * float(j) / float(lat);  // from the top
        float st = std::sin(theta), ct = std::cos(theta);
        for (int i = 0; i <= lon; ++i) {
            float phi = 2 * kPi * float(i) / float(lon);
            Vec3 n{st * std::sin(phi), ct, st * std::cos(phi)};
            b.vertex(n * radius, n, {float(i) / float(lon), float(j) / float(lat)});
        }
    }
    auto at = [&](int i, int j) { return uint32_t(j * (lon + 1) + i); };
    for (int j = 0; j < lat; ++j)
        for (int i = 0; i < lon; ++i) {
            // All vertices of the top row sit on the pole, as do those of the bottom row, so one
            // triangle of each quad there has no area and is left out. With 16 segments that
            // leaves 16 * (8 * 2 - 2) = 224 triangles.
            if (j != 0) b.smooth_triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            if (j != lat - 1) b.smooth_triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return b.done();
}

MeshRef make_ground(float size, float uv_repeat) {
    MeshBuilder b("ground");
    float h = size * 0.5f;
    Vec3 n{0, 1, 0};
    uint32_t a = b.vertex({-h, 0, -h}, n, {0, uv_repeat});
    uint32_t c1 = b.vertex({h, 0, -h}, n, {uv_repeat, uv_repeat});
    uint32_t c2 = b.vertex({h, 0, h}, n, {uv_repeat, 0});
    uint32_t d = b.vertex({-h, 0, h}, n, {0, 0});
    b.quad(a, c1, c2, d, n);
    return b.done();
}

MeshRef make_ribbon(const std::vector<Vec3>& centre, float width, bool closed, float v_per_unit,
                    float lift) {
    MeshBuilder b("ribbon");
    // Consecutive duplicates give no direction; drop them (and a closing duplicate).
    std::vector<Vec3> pts;
    // Each point is measured against the last one kept; the limit of 1e-10 is a squared distance,
    // so points within 1e-5 units merge.
    pts.reserve(centre.size());
    for (Vec3 p : centre)
        if (pts.empty() || (p - pts.back()).length_sq() > 1e-10f) pts.push_back(p);
    if (closed && pts.size() > 2 && (pts.front() - pts.back()).length_sq() <= 1e-10f)
        pts.pop_back();
    const size_t n = pts.size();
    // Too few distinct points give a mesh without vertices, not a null reference.
    if (n < 2) return b.done();
    // Two points enclose nothing, so they make an open strip even when a closed one is asked for.
    closed = closed && n > 2;

    // Height is ignored, so a slope does not tilt the strip sideways. A vertical segment has no
    // direction in the plane and falls back to +z.
    auto flat_dir = [](Vec3 a, Vec3 c) {
        Vec3 d{c.x - a.x, 0, c.z - a.z};
        return d.length_sq() > 1e-12f ? d.normalized() : Vec3{0, 0, 1};
    };
    // Direction of the segment that leaves point i.
    auto seg_dir = [&](size_t i) { return flat_dir(pts[i], pts[(i + 1) % n]); };

    // A closed strip repeats its first point as a last row, so v can run on to the full length: 4
    // points give 5 rows, 10 vertices and 24 indices.
    const size_t rows = closed ? n + 1 : n;
    b.mesh().vertices.reserve(rows * 2);
    b.mesh().indices.reserve((rows - 1) * 6);
    float half = width * 0.5f;
    float v = 0;
    for (size_t r = 0; r < rows; ++r) {
        size_t i = r % n;
        if (r > 0) v += distance(pts[r - 1], pts[i]) * v_per_unit;
        Vec3 in_dir = (r > 0 || closed) ? seg_dir((i + n - 1) % n) : seg_dir(i);
        Vec3 out_dir = (r + 1 < rows || closed) ? seg_dir(i) : in_dir;
        if (!closed && r == n - 1) out_dir = in_dir;
        Vec3 tangent = (in_dir + out_dir).normalized();
        if (tangent.length_sq() < 0.5f) tangent = out_dir;  // a full turn-back
        Vec3 right = cross(Vec3::up(), tangent).normalized();
        // Mitre: keep the edges `half` away from both segments, within reason.
        Vec3 seg_right = cross(Vec3::up(), out_dir).normalized();
        // At a right-angle bend the cosine is about 0.707, so the offset grows to 1.414 * half.
        // The floor of 0.5 stops sharper bends at twice half.
        float cosine = std::max(dot(right, seg_right), 0.5f);
        Vec3 off = right * (half / cosine);
        Vec3 slope = (r + 1 < rows) ? pts[(i + 1) % n] - pts[i] : pts[i] - pts[(i + n - 1) % n];
        Vec3 normal = cross(slope, right).normalized();
        // A vertical step gives a normal with y = 0. The fallback keeps normals pointing upward,
        // which the quads below rely on for their facing.
        if (normal.y <= 0) normal = Vec3::up();
        Vec3 p = pts[i] + Vec3{0, lift, 0};
        b.vertex(p - off, normal, {0, v});
        b.vertex(p + off, normal, {1, v});
    }
    for (size_t r = 0; r + 1 < rows; ++r) {
        uint32_t k = uint32_t(r * 2);
        Vec3 up = b.mesh().vertices[k].normal;
        b.quad(k, k + 1, k + 3, k + 2, up);
    }
    return b.done();
}

TextureRef make_solid_texture(Color c) {
    TextureData t = blank_texture("solid", 2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) put_pixel(t, x, y, c);
    return std::make_shared<const TextureData>(std::move(t));
}

TextureRef make_checker_texture(Color a, Color b, int cells, int size) {
    size = std::max(size, 1);
    // At most one cell per pixel. size is raised to 1 first because std::clamp needs its lower
    // bound not to exceed the upper.
    cells = std::clamp(cells, 1, size);
    TextureData t = blank_texture("checker", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Integer division spreads an uneven split: 3 cells over 64 pixels are 22, 21 and 21
            // wide.
            int cx = x * cells / size, cy = y * cells / size;
            put_pixel(t, x, y, ((cx + cy) & 1) ? b : a);
        }
    return std::make_shared<const TextureData>(std::move(t));
}

}  // namespace skv
