// The mountain pass: snow-capped peaks all round, pine woods and boulders by the road.

#include "scenes/race_scene_builder.hpp"
#include "scenes/scenery_builder.hpp"

namespace skv {

void SceneryBuilder::mountain() {
    far_mountains(18, 260, 520, {0.45f, 0.42f, 0.40f, 1}, true);
    far_mountains(12, 140, 260, {0.34f, 0.40f, 0.30f, 1}, false);
    roadside(0.8f, [&](const TrackWaypoint& w, float side) {
        float off = rnd_.range_float(34, 120);
        Vec3 p = beside(w, side, off);
        int kind = rnd_.range_int(0, 9);
        if (kind < 7) {
            float s = rnd_.range_float(0.8f, 1.6f);
            if (clear_of_road(p, 4 * s)) pine({p, 0, s});
        } else {
            float s = rnd_.range_float(3, 8);
            if (clear_of_road(p, 1.6f * s)) rock({p, rnd_.range_float(0, 360), s});
        }
    });
    // Crash barriers of the pass on the outer side of the bends.
    for (const TrackWaypoint& w : level_.waypoints) {
        if (w.name != "r" && w.name != "l") continue;
        float side = w.name == "r" ? -1.0f : 1.0f;
        Prop b{beside(w, side, RaceSceneBuilder::kRoadWidth * 0.5f + 6, 0), w.heading, 1};
        box(b, "barrier", {0.85f, 0.86f, 0.88f, 1}, {0, 1.6f, 0}, {0.6f, 1.2f, 40});
        box(b, "barrier", {0.85f, 0.20f, 0.15f, 1}, {0, 0.9f, 0}, {0.5f, 0.4f, 40});
    }
}

}  // namespace skv
