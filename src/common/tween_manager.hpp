#pragma once
// Owns the world's path tweens and advances them once per frame.

#include <vector>

#include "common/path_tween.hpp"
#include "common/tween_handle.hpp"

namespace skv {

class TweenManager {
  public:
    TweenHandle create_path(Handle<GameObject> target, const std::vector<Vec3>& points,
                            const PathOptions& o, float value);
    PathTween* get(TweenHandle h);
    bool is_alive(TweenHandle h) const;
    bool is_complete(TweenHandle h) const;
    void kill(TweenHandle h);
    // Act on every tween whose target is the given object.
    void kill_target(const GameObject* target);
    void pause_target(const GameObject* target);
    void play_target(const GameObject* target);
    void kill_all();
    // Advances every playing tween by the scaled frame time (frame step 4).
    void step(float dt);
    size_t live_count() const;

  private:
    struct Slot {
        PathTween tween;
        uint32_t generation = 0;
        bool alive = false;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace skv
