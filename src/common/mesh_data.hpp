#pragma once
// Generated geometry and textures that mesh renderers show.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/math.hpp"

namespace skv {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct MeshData {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles
};
using MeshRef = std::shared_ptr<const MeshData>;

// RGBA8 pixels, rows from the top.
struct TextureData {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
using TextureRef = std::shared_ptr<const TextureData>;

// Unit shapes centred on the origin.
MeshRef make_box(Vec3 size = {1, 1, 1});
// A box whose texture repeats every `tile` units: across (x) and down (y, from the top edge)
// on the sides, across x and z on the top and bottom.
MeshRef make_tiled_box(Vec3 size, Vec2 tile);
MeshRef make_cylinder(float radius = 0.5f, float height = 1, int segments = 16);  // along y
MeshRef make_sphere(float radius = 0.5f, int segments = 16);
MeshRef make_ground(float size, float uv_repeat);  // a square in the xz plane
// A flat strip along a closed or open centre line: width across, v along the length.
MeshRef make_ribbon(const std::vector<Vec3>& centre, float width, bool closed, float v_per_unit,
                    float lift = 0);

// Generated textures.
TextureRef make_solid_texture(Color c);
TextureRef make_checker_texture(Color a, Color b, int cells, int size = 64);

// Pieces for generating textures elsewhere.
// A white texture of at least 1 x 1 pixels.
TextureData blank_texture(std::string name, int w, int h);
// A channel value as a byte: clamped to 0..1 and rounded half away from zero, as std::lround
// does, without branches or the library call (the product is in [0, 255], and adding one half
// to it in double precision is exact). Not a number is 0.
inline uint8_t channel_byte(float v) {
    float lo = v > 0.0f ? v : 0.0f;
    float x = (lo < 1.0f ? lo : 1.0f) * 255.0f;
    return uint8_t(int(double(x) + 0.5));
}

}  // namespace skv
