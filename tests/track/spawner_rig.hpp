#pragma once
// A small track for the spawner tests: a path of waypoints, a carrier whose mover stands at
// a chosen waypoint, and a template that counts its copies.

#include <memory>
#include <string>

#include "common/box_collider.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "ride/path_mover.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {

struct SpawnerRig {
    explicit SpawnerRig(World& w, int waypoints = 100, int current = 0) : world(w) {
        std::vector<Vec3> pts;
        for (int i = 0; i < waypoints; ++i) pts.push_back({float(i) * 10, 2, float(i) * 3});
        path = &make_path(w, pts);
        for (size_t i = 0; i < path->child_count(); ++i)
            path->child(i)->set_local_euler({0, float(i % 360), 0});
        carrier = &w.create_object("player_carrier");
        mover = &carrier->add_component<hoMove>();  // never started: it stands where it is put
        mover->currentPoint = current;
        auto built = copies;
        prefab = [built](World& into) -> GameObject& {
            ++*built;
            GameObject& root = into.create_object("pickup");
            into.create_object("trigger", &root).add_component<BoxCollider>();
            return root;
        };
        GameObject& hud = w.create_object("hud");
        label = &w.create_object("label", &hud).add_component<UiText>();
        particles = &w.create_object("particles", &hud);
        particles->set_active(false);
        banner = &w.create_object("banner", &hud);
        banner->set_active(false);
        banner_text = &w.create_object("banner_text", banner).add_component<UiText>();
    }

    int index_of(const GameObject* waypoint) const {
        for (size_t i = 0; i < path->child_count(); ++i)
            if (path->child(i) == waypoint) return int(i);
        return -1;
    }
    int built() const { return *copies; }
    // Copies of the template now in the scene.
    int live() const {
        int n = 0;
        for (const auto& o : world.objects())
            if (o && !o->destroyed() && o->name() == "pickup") ++n;
        return n;
    }

    World& world;
    GameObject* path = nullptr;
    GameObject* carrier = nullptr;
    hoMove* mover = nullptr;
    std::shared_ptr<int> copies = std::make_shared<int>(0);
    Prefab prefab;
    UiText* label = nullptr;
    GameObject* particles = nullptr;
    GameObject* banner = nullptr;
    UiText* banner_text = nullptr;
};

// Steps whole seconds of game time.
inline void run_seconds(World& w, double seconds) {
    run_frames(w, int(seconds * 60 + 0.5));
}

}  // namespace skv::test
