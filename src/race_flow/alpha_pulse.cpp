#include "race_flow/alpha_pulse.hpp"

#include "common/mesh_renderer.hpp"

namespace skv {

void heartbeat_petrolground_edges::on_start() {
    renderer_ = get_component<MeshRenderer>();
    if (MeshRenderer* m = renderer_.get()) {
        r = m->material.color.r;
        g = m->material.color.g;
        b = m->material.color.b;
        m->material.transparent = true;  // the swing needs blending to show
    }
}

void heartbeat_petrolground_edges::update() {
    MeshRenderer* m = renderer_.get();
    if (!m) return;
    a = m->material.color.a;
    if (a >= 1) {
        dec_alpha = true;
        inc_alpha = false;
    } else if (a <= 0.05f) {
        inc_alpha = true;
        dec_alpha = false;
    }
    // A step per frame, not per second: the beat ignores the time scale.
    a = dec_alpha ? a - change : a + change;
    m->material.color = {r, g, b, a};
}

}  // namespace skv
