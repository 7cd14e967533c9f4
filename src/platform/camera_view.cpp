/*
 * Turns a camera pose and lens into stored axes, view tangents and OpenGL matrices in set(), from
 * which project() and sphere_visible() answer for points and spheres, so set() must run again
 * whenever the camera changes.
 */
#include "platform/camera_view.hpp"

#include <cmath>

namespace skv {

void CameraView::set(Vec3 position, const Quat& rotation, float fov_degrees, float aspect,
                     float near_clip, float far_clip) {
    position_ = position;
    right_ = rotation.rotate({1, 0, 0});
    up_ = rotation.rotate({0, 1, 0});
    forward_ = rotation.rotate({0, 0, 1});
    // Written as negations so that NaN takes the fallback as well.
    if (!(aspect > 0)) aspect = 1;
    if (!(near_clip > 0)) near_clip = 0.01f;
    if (!(far_clip > near_clip)) far_clip = near_clip * 1000;
    float fov = std::clamp(fov_degrees, 1.0f, 179.0f);
    tan_y_ = std::tan(fov * 0.5f * kDeg2Rad);
    tan_x_ = tan_y_ * aspect;
    near_ = near_clip;
    far_ = far_clip;
    inv_x_ = 1.0f / std::sqrt(1 + tan_x_ * tan_x_);
    inv_y_ = 1.0f / std::sqrt(1 + tan_y_ * tan_y_);

    // Eye space: rows are the camera axes, z negated (left-handed to OpenGL).
    Mat4& v = view_;
    v = Mat4{};
    const Vec3 axes[3] = {right_, up_, -forward_};
    for (int r = 0; r < 3; ++r) {
        v.m[0 * 4 + r] = axes[r].x;
        v.m[1 * 4 + r] = axes[r].y;
        v.m[2 * 4 + r] = axes[r].z;
        // Moves the camera's position to the origin of eye space.
        v.m[3 * 4 + r] = -dot(axes[r], position);
    }

    Mat4& p = projection_;
    p = Mat4{};
    float f = 1.0f / tan_y_;
    p.m[0] = f / aspect;
    p.m[5] = f;
    // Together with m[14], this maps the near plane to -1 and the far plane to 1 in depth.
    p.m[10] = (far_clip + near_clip) / (near_clip - far_clip);
    p.m[11] = -1;
    p.m[14] = 2 * far_clip * near_clip / (near_clip - far_clip);
    p.m[15] = 0;
    view_projection_ = projection_ * view_;
}

bool CameraView::project(Vec3 world, float w, float h, Vec2& screen) const {
    Vec3 d = world - position_;
    float z = dot(d, forward_);
    // Stops points level with the eye from dividing by almost zero.
    if (z <= 1e-6f) return false;
    float x = dot(d, right_) / (z * tan_x_);
    float y = dot(d, up_) / (z * tan_y_);
    screen = {(x + 1) * 0.5f * w, (y + 1) * 0.5f * h};
    return true;
}

bool CameraView::sphere_visible(Vec3 centre, float radius) const {
    Vec3 d = centre - position_;
    float z = dot(d, forward_);
    if (z + radius < near_ || z - radius > far_) return false;
    // Distances to the four side planes through the eye.
    float x = std::fabs(dot(d, right_)), y = std::fabs(dot(d, up_));
    // Scales the sideways excess to a true distance from the plane: with tangent 1, x = 3 and z =
    // 1 give 2 * 0.707 = 1.41, so radius 1 is hidden and radius 2 kept.
    if ((x - z * tan_x_) * inv_x_ > radius) return false;
    if ((y - z * tan_y_) * inv_y_ > radius) return false;
    return true;
}

}  // namespace skv
