#pragma once
// The road texture's look as numbers: colours, line places and grain, for painting it in a shader.
//
// The same layout as make_road_texture: u runs across the road's width, v along it, the lane
// lines dashed on the first half of each repeat; grain is one hash per texel.

#include <cstdint>

#include "common/mesh_data.hpp"

namespace skv {

struct RoadLook {
    // Across the road, in units from its centre line.
    float width = 44.0f;
    float lane_line = 7.25f, edge_line = 20.5f, line_half = 0.35f, shoulder = 21.3f;
    Color asphalt{0.22f, 0.23f, 0.25f, 1}, shoulder_color{0.30f, 0.29f, 0.27f, 1};
    Color paint{0.93f, 0.93f, 0.90f, 1};
    float grain_amount = 0.05f;  // grain spans this much around the ground's colour

    // The grain hash in [0, 1) of texel (x, y), as the shader works it out.
    static float grain(uint32_t x, uint32_t y);
    // The colour at the centre of texel (x, y) of a size x size texture.
    Color texel(int x, int y, int size) const;
};

}  // namespace skv
