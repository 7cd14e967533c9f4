/*
 * Keeps path tweens and point tweens in two slot arrays with free lists, and names them by handles
 * of index and generation. A generation goes up when a slot is filled and again when it is killed,
 * so an old handle stops matching as soon as its tween dies. A step advances the path tweens
 * first, then the point tweens, and sends the point tweens' messages, whose receivers may call
 * back into the manager. Shared geometries are cached by hash through weak pointers, so the cache
 * alone keeps none alive.
 */
#include "common/tween_manager.hpp"

#include <algorithm>
#include <utility>

#include "common/game_object.hpp"

namespace skv {

TweenHandle TweenManager::create_path(Handle<GameObject> target, const std::vector<Vec3>& points,
                                      const PathOptions& o, float value) {
    return create_path(std::move(target),
                       std::make_shared<const PathGeometry>(points, o.type, o.closed), o, value);
}

TweenHandle TweenManager::create_path(Handle<GameObject> target,
                                      std::shared_ptr<const PathGeometry> geometry,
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
    // A new slot goes from 0 to 1, a kill makes it 2 and reuse 3, so a live slot has an odd
    // generation and a default handle's 0 matches none.
    s.generation++;
    s.alive = true;
    s.tween.build(std::move(target), std::move(geometry), o, value);
    return {i, s.generation};
}

std::shared_ptr<const PathGeometry> TweenManager::share_path(std::span<const Vec3> points,
                                                             PathType type, bool closed) {
    const uint64_t key = PathGeometry::hash_of(points, type, closed);
    auto [lo, hi] = shared_.equal_range(key);
    // Different points can share a hash, so same_as() decides; lock() passes over entries whose
    // geometry is gone.
    for (auto it = lo; it != hi; ++it)
        if (auto g = it->second.lock(); g && g->same_as(points, type, closed)) return g;
    if (shared_.size() >= prune_at_) {
        std::erase_if(shared_, [](const auto& e) { return e.second.expired(); });
        // With 100 entries left the next sweep waits for 200, with 10 left for 64, so sweeps stay
        // rare as the cache grows.
        prune_at_ = std::max<size_t>(64, shared_.size() * 2);
    }
    auto g = std::make_shared<const PathGeometry>(points, type, closed);
    shared_.emplace(key, g);
    return g;
}

size_t TweenManager::shared_path_count() const {
    size_t n = 0;
    // Expired entries stay in the map until a sweep, so its size would count too many.
    for (const auto& e : shared_) n += e.second.expired() ? 0 : 1;
    return n;
}

TweenHandle TweenManager::create_point(Handle<GameObject> target, Vec3 to, const PointOptions& o,
                                       float value) {
    uint32_t i;
    if (!free_points_.empty()) {
        i = free_points_.back();
        free_points_.pop_back();
    } else {
        i = uint32_t(points_.size());
        points_.emplace_back();
    }
    PointSlot& s = points_[i];
    s.generation++;
    s.alive = true;
    // A tween made by a message may land in a freed slot that the walk in step() has yet to reach;
    // this flag makes the walk pass it over.
    s.fresh = stepping_;
    s.tween.build(std::move(target), to, o, value);
    // The top bit tells the two arrays apart: slot 5 of the point array gets index 0x80000005.
    return {i | kPointBit, s.generation};
}

PathTween* TweenManager::get(TweenHandle h) {
    if (!is_alive(h) || (h.index & kPointBit)) return nullptr;
    // The pointer leads into the slot array, so it dangles once a later create_path() makes the
    // array grow.
    return &slots_[h.index].tween;
}

PointTween* TweenManager::get_point(TweenHandle h) {
    if (!point_alive(h)) return nullptr;
    return &points_[h.index & ~kPointBit].tween;
}

bool TweenManager::point_alive(TweenHandle h) const {
    if (!h.valid() || !(h.index & kPointBit)) return false;
    uint32_t i = h.index & ~kPointBit;
    return i < points_.size() && points_[i].alive && points_[i].generation == h.generation;
}

bool TweenManager::is_alive(TweenHandle h) const {
    if (h.valid() && (h.index & kPointBit)) return point_alive(h);
    return h.valid() && h.index < slots_.size() && slots_[h.index].alive &&
           slots_[h.index].generation == h.generation;
}

bool TweenManager::is_complete(TweenHandle h) const {
    if (!is_alive(h)) return false;
    if (h.index & kPointBit) return points_[h.index & ~kPointBit].tween.is_complete();
    return slots_[h.index].tween.is_complete();
}

void TweenManager::kill(TweenHandle h) {
    if (!is_alive(h)) return;
    if (h.index & kPointBit) return kill_point(h.index & ~kPointBit);
    slots_[h.index].tween.release();
    slots_[h.index].alive = false;
    slots_[h.index].generation++;
    free_.push_back(h.index);
}

// The slot must be alive: a second call would put it on the free list twice, and two later tweens
// would share it.
void TweenManager::kill_point(uint32_t i) {
    points_[i].alive = false;
    points_[i].generation++;
    free_points_.push_back(i);
}

void TweenManager::kill_target(const GameObject* target) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].alive && slots_[i].tween.target() == target) kill({i, slots_[i].generation});
    for (uint32_t i = 0; i < points_.size(); ++i)
        if (points_[i].alive && points_[i].tween.target() == target) kill_point(i);
}

void TweenManager::pause_target(const GameObject* target) {
    for (auto& s : slots_)
        if (s.alive && s.tween.target() == target) s.tween.pause();
    for (auto& s : points_)
        if (s.alive && !s.tween.is_complete() && s.tween.target() == target) s.tween.pause();
}

void TweenManager::play_target(const GameObject* target) {
    for (auto& s : slots_)
        if (s.alive && s.tween.target() == target) s.tween.play();
    for (auto& s : points_)
        if (s.alive && !s.tween.is_complete() && s.tween.target() == target) s.tween.play();
}

void TweenManager::kill_all() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].alive) kill({i, slots_[i].generation});
    for (uint32_t i = 0; i < points_.size(); ++i)
        if (points_[i].alive) kill_point(i);
}

void TweenManager::step(float dt) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.alive && !s.tween.advance(dt)) kill({i, s.generation});
    }
    // Point tweens: the operations they call may create, kill or move tweens, so each slot
    // is looked up again after a call.
    stepping_ = true;
    // The count is taken once, so tweens appended by a message lie beyond this walk.
    const size_t n = points_.size();
    for (uint32_t i = 0; i < n; ++i) {
        if (!points_[i].alive || points_[i].fresh) continue;
        PointSlot& s = points_[i];
        // Kept to notice after the message that the slot was killed, or killed and filled again,
        // since either changes the generation.
        const uint32_t gen = s.generation;
        PointTween::Result r = s.tween.advance(dt);
        if (r == PointTween::Result::gone) {
            kill_point(i);
            continue;
        }
        GameObject* target = s.tween.target();
        if (!s.tween.on_update().empty()) {
            call_ = s.tween.on_update();
            target->send_message(call_);
        }
        if (r != PointTween::Result::arrived) continue;
        PointSlot& done = points_[i];
        if (!done.alive || done.generation != gen) continue;  // killed by its own call
        // The tween has done its work: it goes before the arrival call, which usually starts
        // the next move on the same object.
        bool calls = !done.tween.on_complete().empty();
        // The name is copied before the slot is freed, because a create_point() inside the message
        // may refill it.
        if (calls) call_ = done.tween.on_complete();
        kill_point(i);
        if (calls && !target->destroyed()) target->send_message(call_);
    }
    // This runs past n on purpose, since the appended tweens are marked fresh too.
    for (auto& s : points_) s.fresh = false;
    stepping_ = false;
}

size_t TweenManager::live_count() const {
    size_t n = 0;
    for (const auto& s : slots_) n += s.alive ? 1 : 0;
    for (const auto& s : points_) n += s.alive ? 1 : 0;
    return n;
}

}  // namespace skv
