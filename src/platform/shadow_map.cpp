/*
 * Draws the scene's casters into a depth texture as seen along the light, for other passes to
 * sample through to_texture(). init() builds the program, the texture and its framebuffer. fit()
 * derives the light's axes, the covered sphere and both matrices. reaches(), covers() and begin()
 * all read what fit() stored, so it has to run first whenever the view or the light has changed. A
 * pass is then begin(), draw() for each caster, and end(), which binds the framebuffer that
 * begin() found.
 */
#include "platform/shadow_map.hpp"

#include <algorithm>
#include <cmath>

#include "platform/camera_view.hpp"

namespace skv {

namespace {

const char* kDepthVs = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_light;
uniform mat4 u_model;
void main() { gl_Position = u_light * (u_model * vec4(a_position, 1.0)); }
)";

// Depth only: the map has no colour to write.
const char* kDepthFs = R"(
void main() {}
)";

}  // namespace

ShadowMap::~ShadowMap() {
    release();
}

// Zeroing the names makes a second call do nothing and turns ready() false; init() relies on both,
// before it starts and when it fails.
void ShadowMap::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
    fbo_ = depth_ = 0;
}

bool ShadowMap::init(std::string& error) {
    release();
    const std::string vs = kDepthVs;
    const std::string fs = kDepthFs;
    if (!program_.build(vs.c_str(), fs.c_str(), error)) return false;
    u_model_ = program_.uniform("u_model");
    u_light_ = program_.uniform("u_light");
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Compared as it is sampled, four texels blended by the filter: percentage-closer
    // filtering in one lookup.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With a comparison mode set, a lookup returns the share of texels whose stored depth is not
    // nearer than the reference, 1 being fully lit, instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint previous = 0;
    // The caller's framebuffer is put back below before the result is judged, so success and
    // failure leave the same binding.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // With no colour attachment, the draw and read buffers must be off, or some drivers call the
    // framebuffer incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        release();
        error = "the driver cannot draw into a depth texture";
        return false;
    }
    return true;
}

void ShadowMap::fit(const CameraView& view, Vec3 light_dir) {
    az_ = light_dir.normalized();
    // A light within about 8 degrees of vertical is nearly parallel to the up vector, and their
    // cross product would be too short to normalize reliably; the x axis stands in.
    const Vec3 ref = std::fabs(az_.y) < 0.99f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    ax_ = cross(ref, az_).normalized();
    ay_ = cross(az_, ax_);
    // The smallest sphere round the view's cone out to kReach: its centre lies along the
    // view, as far as the apex is from the far corners (or at the far end when the cone is
    // wide).
    const float k2 = view.tan_half_x() * view.tan_half_x() + view.tan_half_y() * view.tan_half_y();
    // Half tangents of 0.5 and 0.5 give k2 = 0.5, so t = 120 * 1.5 / 2 = 90 and far_off = sqrt(30
    // * 30 + 7200) = 90. The radius rounds up to 96 and a texel is 192 / 1024 = 0.1875 wide. From
    // k2 = 1 on, t stays at kReach.
    const float t = std::min(kReach * (1 + k2) * 0.5f, kReach);
    const float far_off = std::sqrt((kReach - t) * (kReach - t) + kReach * kReach * k2);
    // Rounded up so that the size keeps still while the view turns a little.
    radius_ = std::ceil(std::max(t, far_off) / 8) * 8;
    texel_ = 2 * radius_ / float(kSize);
    const Vec3 c = view.position() + view.forward() * t;
    // Snapped across the map only: moving by whole texels keeps the sampling grid fixed in the
    // world, while depth has no such grid.
    centre_ = {std::round(dot(c, ax_) / texel_) * texel_, std::round(dot(c, ay_) / texel_) * texel_,
               dot(c, az_)};

    // az_ points away from the sun, so the extra room for distant casters goes on the low side of
    // z.
    const float near_z = centre_.z - radius_ - kSunward, far_z = centre_.z + radius_;
    const float sx = 1 / (2 * radius_), sz = 1 / (far_z - near_z);
    Mat4& m = to_texture_;
    m = Mat4{};
    const Vec3 rows[3] = {ax_ * sx, ay_ * sx, az_ * sz};
    // The centre lands on 0.5, and a point radius_ further along ax_ on 0.5 + radius_ / (2 *
    // radius_) = 1.
    const float offsets[3] = {0.5f - centre_.x * sx, 0.5f - centre_.y * sx, -near_z * sz};
    for (int r = 0; r < 3; ++r) {
        // Stored by columns, as glUniformMatrix4fv reads it with GL_FALSE; the fourth row stays as
        // Mat4{} left it.
        m.m[0 + r] = rows[r].x;
        m.m[4 + r] = rows[r].y;
        m.m[8 + r] = rows[r].z;
        m.m[12 + r] = offsets[r];
    }
    // Clip space is texture space stretched from [0, 1] to [-1, 1].
    to_clip_ = m;
    for (int c2 = 0; c2 < 4; ++c2)
        for (int r = 0; r < 3; ++r)
            to_clip_.m[c2 * 4 + r] = 2 * m.m[c2 * 4 + r] - (c2 == 3 ? 1.0f : 0.0f);
}

// Tests the sphere's bounding box in the sun's axes, so it may accept a sphere that just misses a
// corner but does not drop one that touches the covered box.
bool ShadowMap::reaches(Vec3 centre, float radius) const {
    const float x = dot(centre, ax_) - centre_.x, y = dot(centre, ay_) - centre_.y;
    const float z = dot(centre, az_) - centre_.z;
    const float side = radius_ + radius;
    return std::fabs(x) <= side && std::fabs(y) <= side && z + radius >= -radius_ - kSunward &&
           z - radius <= radius_;
}

// Depth along the light is not looked at, unlike in reaches().
bool ShadowMap::covers(Vec3 centre, float radius) const {
    const float x = dot(centre, ax_) - centre_.x, y = dot(centre, ay_) - centre_.y;
    const float side = radius_ + radius;
    return std::fabs(x) <= side && std::fabs(y) <= side;
}

void ShadowMap::begin() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, kSize, kSize);
    // glClear obeys the depth mask, so writing has to be on before the clear below.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushed back a little, slopes the more, so that lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    program_.use();
    glUniformMatrix4fv(u_light_, 1, GL_FALSE, to_clip_.m);
}

// Indices come from the element buffer recorded in `vao`, hence the null offset, and must be
// 32-bit. Needs the program that begin() made current.
void ShadowMap::draw(const Mat4& model, GLuint vao, GLsizei index_count) {
    glUniformMatrix4fv(u_model_, 1, GL_FALSE, model.m);
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, index_count, GL_UNSIGNED_INT, nullptr);
}

void ShadowMap::end() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound_fbo_));
}

}  // namespace skv
