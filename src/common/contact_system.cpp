#include "common/contact_system.hpp"

#include <algorithm>

#include "common/box_collider.hpp"
#include "common/world.hpp"

namespace skv {

void BoxCollider::on_enable() {
    game_object().world().contacts().add(this);
}
void BoxCollider::on_disable() {
    game_object().world().contacts().remove(this);
}

void BoxCollider::bounds(Vec3& lo, Vec3& hi) const {
    Mat4 m = game_object().world_matrix();
    Vec3 h = size * 0.5f;
    lo = {1e30f, 1e30f, 1e30f};
    hi = {-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        Vec3 c = center + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        Vec3 p = m.transform_point(c);
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    }
}

void ContactSystem::add(BoxCollider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
        colliders_.push_back(c);
}

void ContactSystem::remove(BoxCollider* c) {
    std::erase(colliders_, c);
    std::erase_if(touching_, [c](const Pair& p) { return p.first == c || p.second == c; });
}

void ContactSystem::step() {
    size_t n = colliders_.size();
    boxes_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vec3 lo, hi;
        colliders_[i]->bounds(lo, hi);
        for (int a = 0; a < 3; ++a) boxes_[i].lo[a] = lo[a], boxes_[i].hi[a] = hi[a];
    }
    now_.clear();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (!colliders_[i]->is_trigger && !colliders_[j]->is_trigger) continue;
            if (&colliders_[i]->game_object() == &colliders_[j]->game_object()) continue;
            const Box &a = boxes_[i], &b = boxes_[j];
            if (a.lo[0] > b.hi[0] || b.lo[0] > a.hi[0] || a.lo[1] > b.hi[1] || b.lo[1] > a.hi[1] ||
                a.lo[2] > b.hi[2] || b.lo[2] > a.hi[2])
                continue;
            BoxCollider *x = colliders_[i], *y = colliders_[j];
            if (x > y) std::swap(x, y);
            now_.push_back({x, y});
        }
    std::sort(now_.begin(), now_.end());
    began_.clear();
    for (const Pair& p : now_)
        if (!std::binary_search(touching_.begin(), touching_.end(), p)) began_.push_back(p);
    std::swap(touching_, now_);
    // Reactions may disable colliders and so change the touching set; deliver from a copy.
    for (const Pair& p : began_) {
        GameObject& oa = p.first->game_object();
        GameObject& ob = p.second->game_object();
        deliver(oa, ob);
        deliver(ob, oa);
    }
}

void ContactSystem::deliver(GameObject& self, GameObject& other) {
    for (size_t k = 0; k < self.components().size(); ++k) {
        Component* c = self.components()[k].get();
        if (c->is_active_and_enabled()) c->on_trigger_enter(other);
    }
}

}  // namespace skv
