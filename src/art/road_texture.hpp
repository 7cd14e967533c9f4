#pragma once
// The generated road surface: worn asphalt with three lanes between solid edge lines.

#include "common/mesh_data.hpp"

namespace skv {

// Two dashed lane lines and two solid edge lines, u across the road and v along it.
TextureRef make_road_texture(int size = 256);

}  // namespace skv
