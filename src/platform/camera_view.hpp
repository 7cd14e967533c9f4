#pragma once
// The camera's view of the world as OpenGL matrices.
//
// The world is left-handed (x right, y up, z forward); OpenGL's eye space is right-handed
// and looks down -z. This is the one place where the one becomes the other: eye space is
// the camera's local frame with z negated.

#include "common/math.hpp"

namespace skv {

class CameraView {
  public:
    // A camera at a world position and rotation; fov is vertical, in degrees.
    void set(Vec3 position, const Quat& rotation, float fov_degrees, float aspect, float near_clip,
             float far_clip);

    // Column-major matrices ready for glUniformMatrix4fv.
    const Mat4& view_projection() const { return view_projection_; }
    const Mat4& view() const { return view_; }
    const Mat4& projection() const { return projection_; }
    Vec3 position() const { return position_; }
    // World directions of the camera's axes, and the half-extents of the view at distance 1.
    Vec3 right() const { return right_; }
    Vec3 up() const { return up_; }
    Vec3 forward() const { return forward_; }
    float tan_half_x() const { return tan_x_; }
    float tan_half_y() const { return tan_y_; }

    // The position on a screen of w x h pixels (origin bottom left) of a world point and
    // its distance in front of the camera; false behind the camera.
    bool project(Vec3 world, float w, float h, Vec2& screen) const;
    // False when a sphere lies wholly outside the view (beside, behind or past the far plane).
    bool sphere_visible(Vec3 centre, float radius) const;

  private:
    Mat4 view_, projection_, view_projection_;
    Vec3 position_, right_{1, 0, 0}, up_{0, 1, 0}, forward_{0, 0, 1};
    float tan_x_ = 1, tan_y_ = 1;
    float near_ = 0.3f, far_ = 1000;
    float inv_x_ = 1, inv_y_ = 1;  // 1 / length of the side planes' normals
};

}  // namespace skv
