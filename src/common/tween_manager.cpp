#include "common/tween_manager.hpp"

namespace skv {

TweenHandle TweenManager::create_path(Handle<GameObject> target, const std::vector<Vec3>& points,
                                      const PathOptions& o, float value) {
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[i];
    s.generation++;
    s.alive = true;
    s.tween.build(target, points, o, value);
    return {i, s.generation};
}

PathTween* TweenManager::get(TweenHandle h) {
    if (!is_alive(h)) return nullptr;
    return &slots_[h.index].tween;
}

bool TweenManager::is_alive(TweenHandle h) const {
    return h.valid() && h.index < slots_.size() && slots_[h.index].alive &&
           slots_[h.index].generation == h.generation;
}

bool TweenManager::is_complete(TweenHandle h) const {
    return is_alive(h) && slots_[h.index].tween.is_complete();
}

void TweenManager::kill(TweenHandle h) {
    if (!is_alive(h)) return;
    slots_[h.index].alive = false;
    slots_[h.index].generation++;
    free_.push_back(h.index);
}

void TweenManager::kill_target(const GameObject* target) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].alive && slots_[i].tween.target() == target) kill({i, slots_[i].generation});
}

void TweenManager::pause_target(const GameObject* target) {
    for (auto& s : slots_)
        if (s.alive && s.tween.target() == target) s.tween.pause();
}

void TweenManager::play_target(const GameObject* target) {
    for (auto& s : slots_)
        if (s.alive && s.tween.target() == target) s.tween.play();
}

void TweenManager::kill_all() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].alive) kill({i, slots_[i].generation});
}

void TweenManager::step(float dt) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.alive && !s.tween.advance(dt)) kill({i, s.generation});
    }
}

size_t TweenManager::live_count() const {
    size_t n = 0;
    for (const auto& s : slots_) n += s.alive ? 1 : 0;
    return n;
}

}  // namespace skv
