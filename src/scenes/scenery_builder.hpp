#pragma once
// Builds the scenery of a race scene in its level's setting: props along the road, water,
// far landmarks, and the colours of the ground, the sky and the light.

#include <string>
#include <vector>

#include "art/low_poly_models.hpp"
#include "art/surface_textures.hpp"
#include "common/game_object.hpp"
#include "common/mesh_data.hpp"
#include "common/random.hpp"
#include "formats/level_settings.hpp"

namespace skv {

class World;
class Camera;
class Light;

class SceneryBuilder {
  public:
    // The colours of a setting.
    struct Palette {
        Color ground_a, ground_b;  // the ground's checker
        Color sky_top, sky_horizon, fog;
        float fog_start = 400, fog_end = 2200;
        Color sun{1, 0.97f, 0.9f, 1};
        Color ambient{0.35f, 0.38f, 0.45f, 1};
        float sun_pitch = 50;  // degrees below the horizon the sunlight comes down
    };
    static Palette palette(const ScenerySettings& s);
    // What the ground of a setting is made of.
    static GroundLook ground_look(ScenerySettings::Setting s);
    static void paint_sky(Camera& camera, const ScenerySettings& s);
    static void paint_light(Light& light, const ScenerySettings& s);

    // `centre`: the road's centre line, sampled.
    SceneryBuilder(World& world, const LevelSettings& level, const std::vector<Vec3>& centre);

    // Builds the ground and everything off the road under an object named "Scenery".
    void build();

    // Where a prop stands: its origin on the ground, its yaw and its size.
    struct Prop {
        Vec3 origin;
        float yaw = 0;
        float size = 1;
    };

    static constexpr float kCell = 400;  // props are merged per kind, colour and cell this wide

  private:
    // The settings, one file each.
    void meadow();
    void harbour();
    void coast();
    void mountain();
    void city();
    void desert();

    // Shared by the settings.
    void ground();
    void water(Color deep, Color shallow);
    // A point off the road beside a waypoint: `off` units to the side, jittered along.
    Vec3 beside(const TrackWaypoint& w, float side, float off, float along_jitter = 15);
    bool clear_of_road(Vec3 p, float radius) const;
    bool on_land(Vec3 p, float radius) const;
    // Calls `f(waypoint, side)` for the roadside places the density allows.
    template <class F>
    void roadside(float chance, F&& f);
    // A part of a prop, in the prop's own frame, merged into the batch of its kind.
    void put(const Prop& prop, std::string_view kind, const MeshRef& mesh, Color color, Vec3 pos,
             Vec3 euler, Vec3 scale, const TextureRef& texture = nullptr, bool unlit = false);
    void box(const Prop& prop, std::string_view kind, Color color, Vec3 pos, Vec3 scale,
             Vec3 euler = {});
    // One mesh renderer per batch.
    void finish();

    // Props shared by several settings.
    void tree(const Prop& p);
    void pine(const Prop& p);
    void rock(const Prop& p);
    void building(const Prop& p, Vec3 size, Color wall, bool windows);
    void boat(const Prop& p, Color hull, bool sail);
    void lamp_post(const Prop& p);
    void far_mountains(int count, float min_height, float max_height, Color rock_color, bool snow);

    struct Batch {
        std::string kind;
        Color color;
        TextureRef texture;
        bool unlit = false;
        long cell_x = 0, cell_z = 0;
        std::vector<LowPolyModels::Part> parts;
    };

    World& world_;
    const LevelSettings& level_;
    const ScenerySettings& look_;
    const std::vector<Vec3>& centre_;
    GameObject* root_ = nullptr;
    Random rnd_;
    Vec3 lo_, hi_;  // the road's bounds in x and z
    // The centre line's points by square cells of the xz plane from lo_, row by row: cell k
    // holds grid_points_[grid_start_[k] .. grid_start_[k + 1]).
    static constexpr float kGridCell = 64;
    long grid_w_ = 0, grid_h_ = 0;
    std::vector<uint32_t> grid_start_;
    std::vector<Vec3> grid_points_;
    float water_edge_ = 0;  // x of the shore when the setting has water
    bool has_water_ = false;
    std::vector<Batch> batches_;
};

template <class F>
void SceneryBuilder::roadside(float chance, F&& f) {
    for (const TrackWaypoint& w : level_.waypoints)
        for (float side : {-1.0f, 1.0f})
            if (rnd_.value() < chance * look_.density) f(w, side);
}

}  // namespace skv
