#include "common/contact_system.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/world.hpp"

namespace skv {

void BoxCollider::on_enable() {
    game_object().world().contacts().add(this);
}
void BoxCollider::on_disable() {
    game_object().world().contacts().remove(this);
}

BoxCollider::WorldBox BoxCollider::world_box() const {
    Mat4 m = game_object().world_matrix();
    WorldBox b;
    b.center = m.transform_point(center);
    const Vec3 unit[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    for (int i = 0; i < 3; ++i) {
        b.axis[i] = m.transform_vector(unit[i]);
        b.half[i] = std::fabs(size[i]) * 0.5f;
    }
    return b;
}

Vec3 BoxCollider::WorldBox::reach() const {
    Vec3 r;
    for (int a = 0; a < 3; ++a)
        r[a] = half[0] * std::fabs(axis[0][a]) + half[1] * std::fabs(axis[1][a]) +
               half[2] * std::fabs(axis[2][a]);
    return r;
}

float BoxCollider::WorldBox::inner() const {
    // The centre's distance to each pair of faces: half an edge's length along the normal of
    // the faces the other two edges span.
    float r = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const Vec3 n = cross(axis[(i + 1) % 3], axis[(i + 2) % 3]);
        const float len = n.length();
        if (!(len > 0)) return 0;
        r = std::min(r, half[i] * std::fabs(dot(axis[i], n)) / len);
    }
    return std::isfinite(r) ? r : 0;
}

bool BoxCollider::WorldBox::overlaps(const WorldBox& o) const {
    return overlaps(o, inner(), o.inner());
}

bool BoxCollider::WorldBox::overlaps(const WorldBox& o, float own_inner, float other_inner) const {
    const Vec3 t = o.center - center;
    // Centres closer than balls inside both boxes: the boxes overlap well inside, and no axis
    // can part them.
    if (const float deep = (own_inner + other_inner) * 0.999f; t.length_sq() < deep * deep)
        return true;
    // True when the boxes' shadows on the line along l do not meet. The axes need not be
    // orthogonal (a turned child of a stretched parent is sheared), so each box's shadow is
    // the sum of its three half edges' shadows.
    auto apart = [&](Vec3 l) {
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += half[i] * std::fabs(dot(axis[i], l));
            rb += o.half[i] * std::fabs(dot(o.axis[i], l));
        }
        return std::fabs(dot(t, l)) > ra + rb;
    };
    // A candidate axis cross(u, v); (nearly) parallel edges give none, and their separation
    // shows on the face normals.
    auto tried = [&](Vec3 u, Vec3 v) {
        Vec3 l = cross(u, v);
        return l.length_sq() > 1e-10f * u.length_sq() * v.length_sq() && apart(l);
    };
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3, k = (i + 2) % 3;
        if (tried(axis[j], axis[k]) || tried(o.axis[j], o.axis[k])) return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (tried(axis[i], o.axis[j])) return false;
    return true;
}

ContactSystem::ContactSystem() {
    colliders_.reserve(64);
    touching_.reserve(64);
    now_.reserve(64);
    overlapped_.reserve(64);
    began_.reserve(64);
    ended_.reserve(64);
    delivering_.reserve(64);
}

void ContactSystem::add(BoxCollider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end()) return;
    if (c->contact_id_ == 0) c->contact_id_ = next_id_++;
    colliders_.push_back(c);
    made_.emplace_back();
    sweep_.push_back();
}

void ContactSystem::remove(BoxCollider* c) {
    for (size_t i = 0; i < colliders_.size();)
        if (colliders_[i] == c) {
            colliders_.erase(colliders_.begin() + std::ptrdiff_t(i));
            made_.erase(made_.begin() + std::ptrdiff_t(i));
            sweep_.erase(i);
        } else {
            ++i;
        }
    // Keeps touching_ sorted.
    auto gone = std::remove_if(touching_.begin(), touching_.end(), [&](const Pair& p) {
        if (p.a != c && p.b != c) return false;
        end(p);
        return true;
    });
    touching_.erase(gone, touching_.end());
}

void ContactSystem::end(const Pair& p) {
    ended_.push_back({Handle<BoxCollider>(p.a), Handle<BoxCollider>(p.b)});
}

void ContactSystem::step() {
    const size_t n = colliders_.size();
    for (size_t i = 0; i < n; ++i) {
        // An object marked for destruction takes part in no contact.
        SweepPairs::Box& swept = sweep_.box(i);
        swept.present = !colliders_[i]->game_object().destroyed();
        if (!swept.present) continue;
        const BoxCollider& c = *colliders_[i];
        Made& m = made_[i];
        m.fresh = m.trigger != c.is_trigger;
        m.trigger = c.is_trigger;
        if (m.at == 0 || !c.game_object().chain_unchanged_since(m.at) || !(m.center == c.center) ||
            !(m.size == c.size)) {
            m.at = c.game_object().world().transform_stamp();
            m.center = c.center;
            m.size = c.size;
            m.box = c.world_box();
            m.inner = -1;
            m.fresh = true;
            swept.center = m.box.center;
            swept.reach = m.box.reach();
        }
    }
    // Every collider has a span (an absent one meets none), its last box kept.
    auto inner_of = [](Made& m) {
        if (m.inner < 0) m.inner = m.box.inner();
        return m.inner;
    };
    now_.clear();
    sweep_.find([&](size_t i, size_t j) {
        BoxCollider* x = colliders_[i];
        BoxCollider* y = colliders_[j];
        if (!x->is_trigger && !y->is_trigger) return;
        if (&x->game_object() == &y->game_object()) return;
        const Pair p = x->contact_id_ < y->contact_id_ ? Pair{x->contact_id_, y->contact_id_, x, y}
                                                       : Pair{y->contact_id_, x->contact_id_, y, x};
        Made &mi = made_[i], &mj = made_[j];
        if (mi.fresh || mj.fresh) {
            if (!mi.box.overlaps(mj.box, inner_of(mi), inner_of(mj))) return;
        } else if (!std::binary_search(overlapped_.begin(), overlapped_.end(), p)) {
            return;
        }
        now_.push_back(p);
    });
    std::sort(now_.begin(), now_.end());
    overlapped_.assign(now_.begin(), now_.end());

    // Both lists are sorted: one walk finds what ended and what began.
    began_.clear();
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < now_.size()) {
        if (j == now_.size() || (i < touching_.size() && touching_[i] < now_[j])) {
            end(touching_[i++]);
        } else if (i == touching_.size() || now_[j] < touching_[i]) {
            began_.push_back(now_[j++]);
        } else {
            ++i, ++j;
        }
    }
    std::swap(touching_, now_);

    // Reactions may enable, disable or destroy colliders; they change touching_ and ended_,
    // never the lists being delivered.
    deliver_ended();
    for (const Pair& p : began_) {
        GameObject& oa = p.a->game_object();
        GameObject& ob = p.b->game_object();
        deliver_enter(oa, ob);
        deliver_enter(ob, oa);
    }
}

void ContactSystem::settle() {
    auto doomed = std::remove_if(touching_.begin(), touching_.end(), [&](const Pair& p) {
        if (!p.a->game_object().destroyed() && !p.b->game_object().destroyed()) return false;
        end(p);
        return true;
    });
    touching_.erase(doomed, touching_.end());
    deliver_ended();
}

void ContactSystem::deliver_ended() {
    // Exits ended by the reactions go out at the next delivery.
    delivering_.clear();
    std::swap(delivering_, ended_);
    for (const Ended& e : delivering_) {
        BoxCollider* a = e.a.get();
        BoxCollider* b = e.b.get();
        if (!a || !b) continue;
        GameObject& oa = a->game_object();
        GameObject& ob = b->game_object();
        if (!oa.destroyed()) deliver_exit(oa, ob);
        if (!ob.destroyed()) deliver_exit(ob, oa);
    }
    delivering_.clear();
}

void ContactSystem::deliver_enter(GameObject& self, GameObject& other) {
    // Index access: a reaction may add components.
    for (size_t k = 0; k < self.components().size(); ++k) {
        Component* c = self.components()[k].get();
        if (c->is_active_and_enabled()) c->on_trigger_enter(other);
    }
}

void ContactSystem::deliver_exit(GameObject& self, GameObject& other) {
    for (size_t k = 0; k < self.components().size(); ++k) {
        Component* c = self.components()[k].get();
        if (c->is_active_and_enabled()) c->on_trigger_exit(other);
    }
}

}  // namespace skv
