/*
 * Tests the camera's position each frame against the box around each part's mesh, and enables or
 * disables the part's renderer to match.
 */
#include "ride/camera_clearance.hpp"

#include <algorithm>
#include <cmath>

namespace skv {

// The box is measured in the mesh's own space, so it turns with the part. A part without vertices
// contains nothing and stays visible.
bool camera_clearance::inside(const MeshRenderer& part, Vec3 point, float margin) {
    if (!part.mesh || part.mesh->vertices.empty()) return false;
    Vec3 lo = part.mesh->vertices.front().position, hi = lo;
    for (const Vertex& v : part.mesh->vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
              std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
              std::max(hi.z, v.position.z)};
    }
    const GameObject& o = part.game_object();
    Vec3 p = o.inverse_transform_point(point);
    Vec3 s = o.local_scale();
    auto within = [&](float v, float a, float b, float scale) {
        // Turns the world margin into local units: 0.5 at scale 2 becomes 0.25. The floor avoids a
        // division by zero on a flat axis.
        float m = margin / std::max(std::abs(scale), 1e-6f);
        return v > a - m && v < b + m;
    };
    return within(p.x, lo.x, hi.x, s.x) && within(p.y, lo.y, hi.y, s.y) &&
           within(p.z, lo.z, hi.z, s.z);
}

void camera_clearance::update() {
    const GameObject* cam = camera.get();
    if (!cam) return;
    Vec3 at = cam->position();
    // Overwrites the enabled state every frame, so a part listed here cannot be kept hidden by
    // other code.
    for (const Handle<MeshRenderer>& h : parts)
        if (MeshRenderer* r = h.get()) r->set_enabled(!inside(*r, at, margin));
}

}  // namespace skv
