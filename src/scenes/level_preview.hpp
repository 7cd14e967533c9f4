#pragma once
// A level's preview picture: a top-down map of its own track drawn from the level file's
// centre line, with the start line, on a generated texture.

#include "common/mesh_data.hpp"
#include "formats/level_settings.hpp"

namespace skv {

class LevelPreview {
  public:
    static constexpr int kSize = 256;
    // Colours of the map, for the picture and its tests.
    static constexpr Color kGround{0.10f, 0.20f, 0.16f, 1};
    static constexpr Color kRoad{0.30f, 0.31f, 0.34f, 1};
    static constexpr Color kStart{0.98f, 0.80f, 0.15f, 1};

    static TextureRef draw(const LevelSettings& level);
    // The pixel (column, row from the top) where a point of the track lands on the map.
    struct Pixel {
        int x = 0, y = 0;
    };
    static Pixel to_pixel(const LevelSettings& level, Vec3 p);
};

}  // namespace skv
