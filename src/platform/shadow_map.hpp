#pragma once
// The sun's shadow map: one depth pass, seen along the sunlight, over the ground round the
// camera's near view, which the mesh shaders sample to darken what the sun cannot reach.

#include <string>

#include "common/math.hpp"
#include "platform/gl_api.hpp"
#include "platform/shader_program.hpp"

namespace skv {

class CameraView;

class ShadowMap {
  public:
    // The map's side in texels, and how far ahead of the camera it reaches.
    static constexpr int kSize = 1024;
    static constexpr float kReach = 120;
    // How far towards the sun past the covered ground a caster may stand.
    static constexpr float kSunward = 300;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // False with a message when the driver has no depth texture to draw into; the renderer
    // then does without.
    bool init(std::string& error);
    bool ready() const { return fbo_ != 0; }

    // Places the map over the view's near part for sunlight along `light_dir` (pointing
    // from the sun). The square it covers moves in whole texels, so that shadows stay put
    // while the camera moves.
    void fit(const CameraView& view, Vec3 light_dir);
    // Whether a sphere may throw a shadow into the map, and whether it lies in the part of the
    // world the map covers (where shadows may fall on it).
    bool reaches(Vec3 centre, float radius) const;
    bool covers(Vec3 centre, float radius) const;
    // World space to the map's texture space: x and y in [0, 1] across the map, z its depth.
    const Mat4& to_texture() const { return to_texture_; }
    // One texel's width in world units.
    float texel() const { return texel_; }
    GLuint texture() const { return depth_; }

    // The depth pass: begin, one draw per caster, end (which leaves the default state the
    // scene's passes expect, apart from the framebuffer and the viewport).
    void begin();
    void draw(const Mat4& model, GLuint vao, GLsizei index_count);
    void end();

  private:
    void release();

    GLuint fbo_ = 0, depth_ = 0;
    ShaderProgram program_;
    GLint u_model_ = -1, u_light_ = -1;
    GLint bound_fbo_ = 0;
    // The sun's axes: across and up the map, and along the light.
    Vec3 ax_{1, 0, 0}, ay_{0, 1, 0}, az_{0, 0, 1};
    Vec3 centre_;  // the covered sphere's centre in the sun's axes
    float radius_ = 1, texel_ = 1;
    Mat4 to_texture_, to_clip_;
};

}  // namespace skv
