#pragma once
// Draws the 3D scene: the sky gradient, then every visible mesh renderer from the first
// enabled camera, lit by one directional light (the sun, with a shadow map and highlights)
// and the sky's light from above and below, fogged by distance into the sky's colour.

#include <cstdint>
#include <string>
#include <vector>

#include "common/math.hpp"
#include "platform/camera_view.hpp"
#include "platform/gpu_resource_cache.hpp"
#include "platform/shader_program.hpp"
#include "platform/shadow_map.hpp"
#include "platform/transform_blend.hpp"

namespace skv {

class World;
class MeshRenderer;
class Camera;

class SceneRenderer {
  public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool init(std::string& error);
    // `alpha` places the frame between the previous world step and the latest: the camera
    // and the meshes are drawn that far from their transforms after the previous step (kept
    // by keep_step) to their latest ones; 1 draws the latest as they are.
    void draw(const World& world, GpuResourceCache& cache, int width, int height, float alpha = 1);
    // After every world step: the transforms the next frames blend from.
    void keep_step(const World& world);

    // Whether to cast shadows with the shadow map (where the driver can); without, the blob
    // shadows are drawn instead.
    void set_shadows(bool on) { shadows_wanted_ = on; }
    bool shadows_wanted() const { return shadows_wanted_; }
    // Why the driver has no shadow map (empty when it has one).
    const std::string& shadow_error() const { return shadow_error_; }
    // Whether the last frame cast shadows, and how many meshes it drew into the map.
    bool last_shadowed() const { return shadowed_; }
    int last_caster_count() const { return caster_count_; }

    // The view of the last frame drawn with a camera.
    bool had_camera() const { return had_camera_; }
    const CameraView& view() const { return view_; }
    int last_draw_count() const { return draw_count_; }
    int last_culled_count() const { return culled_count_; }
    int last_triangle_count() const { return triangle_count_; }
    // The matrix the last frame drew `r` with; false when it was not drawn (for tests).
    bool drawn_model(const MeshRenderer& r, Mat4& model) const;

  private:
    // The mesh programs: plain colour, a worked-out checker, a texture; each in four
    // variants, with or without the sun's shadow and a highlight.
    enum Pass : uint8_t { kPlain, kChecker, kTextured, kPassCount };
    static constexpr int kShadowed = 1, kGlossy = 2, kVariants = 4;
    struct DrawItem {
        const MeshRenderer* renderer;
        const GpuMesh* mesh;
        const GpuTexture* texture;  // null without one
        uint8_t pass;
        uint8_t program;  // pass * kVariants + variant
        bool around;      // round the camera: drawn after the rest
        Mat4 model;
        float depth;  // along the view, for the drawing order
    };
    struct MeshUniforms {
        GLint model, normal, view_proj, color, unlit, tex, light_dir, light_color, ambient, ground,
            sky_top, sky_horizon, fog_color, fog_range, camera, forward, cells, texel, check_a,
            check_b, shine, shadow_map, shadow_matrix, shadow_offset;
    };
    struct ShadowCaster {
        const GpuMesh* mesh;
        Mat4 model;
    };
    // One mesh program and where its uniforms live.
    struct MeshPass {
        ShaderProgram program;
        MeshUniforms u{};
    };
    static int pass_of(const TexturePattern& p);
    static bool build_mesh_pass(MeshPass& pass, const char* define, std::string& error);
    void draw_sky(const Camera& cam);
    // The sky's rows from the bottom that are all fog.
    int fog_rows() const;
    void draw_items(std::vector<DrawItem>& items);

    // Only meshes with a picture for a texture fetch texels.
    MeshPass passes_[kPassCount * kVariants];
    ShaderProgram sky_shader_;
    GLuint empty_vao_ = 0;
    struct {
        GLint grid, right, up, forward, sky_top, sky_horizon, fog_color;
    } su_{};
    std::vector<DrawItem> opaque_, transparent_;
    std::vector<ShadowCaster> casters_;
    ShadowMap shadow_map_;
    std::string shadow_error_;
    bool shadows_wanted_ = true;
    bool shadowed_ = false;
    int caster_count_ = 0;
    CameraView view_;
    TransformBlend blend_;
    bool had_camera_ = false;
    int draw_count_ = 0;
    int culled_count_ = 0;
    int triangle_count_ = 0;
};

}  // namespace skv
