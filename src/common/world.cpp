#include "common/world.hpp"

#include <algorithm>

#include "common/headless_device.hpp"
#include "common/memory_store.hpp"

namespace skv {

World::World(uint64_t seed) : random_(seed), routines_(*this) {
    own_store_ = std::make_unique<MemoryStore>();
    own_device_ = std::make_unique<HeadlessDevice>(log_);
    store_ = own_store_.get();
    device_ = own_device_.get();
    components_.reserve(1024);
}

World::~World() {
    routines_.stop_all();
    // Tear down without lifecycle calls: the world is going away.
    invokes_.clear();
    tweens_.kill_all();
    objects_.clear();
}

void World::set_store(SavedStore* s) {
    store_ = s ? s : own_store_.get();
}
void World::set_device(Device* d) {
    device_ = d ? d : own_device_.get();
}

GameObject& World::create_object(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    if (parent) o.set_parent(parent, false);
    return o;
}

GameObject& World::instantiate(const Prefab& prefab, Vec3 position, Vec3 euler,
                               GameObject* parent) {
    GameObject& o = prefab(*this);
    if (parent) o.set_parent(parent, false);
    o.set_position(position);
    o.set_euler(euler);
    finish_setup();
    return o;
}

void World::register_component(Component& c) {
    components_.push_back(&c);
    pending_setup_.push_back(&c);
}

void World::finish_setup() {
    // Set-up may create further components; take them in turn.
    for (size_t i = 0; i < pending_setup_.size(); ++i) {
        Component* c = pending_setup_[i];
        c->pending_ = false;
        refresh(*c);
    }
    pending_setup_.clear();
}

void World::refresh(Component& c) {
    if (c.pending_ || c.destroying_) return;
    GameObject& o = *c.object_;
    bool active = o.active_in_hierarchy() && !o.destroyed_;
    if (active && !c.awoken_) {
        c.awoken_ = true;
        c.awake();
        if (c.destroying_) return;
        active = o.active_in_hierarchy();
    }
    bool live = active && c.enabled_ && c.awoken_;
    if (live == c.live_) return;
    c.live_ = live;
    if (live)
        c.on_enable();
    else
        c.on_disable();
}

void World::destroy(GameObject& obj) {
    if (obj.destroyed_) return;
    obj.destroyed_ = true;
    for (GameObject* ch : obj.children_) destroy(*ch);
    doomed_.push_back(&obj);
}

void World::destroy(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    if (c.live_) {
        c.live_ = false;
        c.on_disable();
    }
    c.on_destroy();
    routines_.stop_owner(&c);
    invokes_.cancel_owner(&c);
    auto it = std::find(components_.begin(), components_.end(), &c);
    if (it != components_.end()) *it = nullptr;
    components_dirty_ = true;
    // The component object itself is freed with the deferred destruction.
    doomed_components_.push_back(&c);
}

void World::dont_destroy_on_load(GameObject& obj) {
    GameObject* r = obj.root();
    std::vector<GameObject*> stack{r};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->persistent_ = true;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
}

void World::destroy_now(GameObject& obj) {
    while (!obj.children_.empty()) destroy_now(*obj.children_.back());
    for (auto& c : obj.components_)
        if (!c->destroying_) {
            c->destroying_ = true;
            if (c->live_) {
                c->live_ = false;
                c->on_disable();
            }
            c->on_destroy();
            routines_.stop_owner(c.get());
            invokes_.cancel_owner(c.get());
            auto it = std::find(components_.begin(), components_.end(), c.get());
            if (it != components_.end()) *it = nullptr;
        }
    components_dirty_ = true;
    tweens_.kill_target(&obj);
    auto mine = [&](Component* c) { return c->object_ == &obj; };
    std::erase_if(pending_setup_, mine);
    std::erase_if(doomed_components_, mine);
    if (obj.parent_) std::erase(obj.parent_->children_, &obj);
    obj.parent_ = nullptr;
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const auto& p) { return p.get() == &obj; });
    if (it != objects_.end()) objects_.erase(it);
}

void World::flush_destroyed() {
    while (!doomed_.empty() || !doomed_components_.empty()) {
        std::vector<Component*> comps;
        comps.swap(doomed_components_);
        for (Component* c : comps) {
            GameObject& o = *c->object_;
            std::erase(pending_setup_, c);
            auto& v = o.components_;
            auto it = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == c; });
            if (it != v.end()) v.erase(it);
        }
        std::vector<GameObject*> objs;
        objs.swap(doomed_);
        // Parents first take their children with them; skip those already gone.
        for (GameObject* o : objs) {
            bool present = std::any_of(objects_.begin(), objects_.end(),
                                       [&](const auto& p) { return p.get() == o; });
            if (present && (!o->parent_ || !o->parent_->destroyed_)) destroy_now(*o);
        }
    }
    if (components_dirty_) {
        std::erase(components_, nullptr);
        components_dirty_ = false;
    }
}

GameObject* World::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name_ == name && o->active_in_hierarchy()) return o.get();
    return nullptr;
}

GameObject* World::find_any(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* World::find_with_tag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && o->active_in_hierarchy()) return o.get();
    return nullptr;
}

void World::find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && o->active_in_hierarchy()) out.push_back(o.get());
}

void World::run_starts() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->live_ && !c->started_) {
            c->started_ = true;
            c->on_start();
        }
    }
}

void World::run_updates() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->live_ && c->started_) c->update();
    }
}

void World::step(double real_dt) {
    clock_.begin_frame(real_dt);
    input_.begin_frame();
    finish_setup();
    run_starts();
    run_updates();
    finish_setup();
    tweens_.step(clock_.delta_time());
    contacts_.step();
    finish_setup();
    invokes_.step(clock_.time());
    finish_setup();
    routines_.step();
    finish_setup();
    contacts_.settle();
    flush_destroyed();
    if (pending_scene_ >= 0) {
        int idx = pending_scene_;
        pending_scene_ = -1;
        do_load(idx);
    }
    store_->end_frame();
}

void World::load_scene(std::string_view name) {
    int idx = scenes_.index_of(name);
    if (idx < 0) {
        log_.error("Scene '" + std::string(name) + "' is not registered");
        return;
    }
    pending_scene_ = idx;
}

void World::load_scene(int index) {
    if (index < 0 || index >= scenes_.count()) {
        log_.error("Scene index " + std::to_string(index) + " is not registered");
        return;
    }
    pending_scene_ = index;
}

bool World::load_scene_now(std::string_view name) {
    int idx = scenes_.index_of(name);
    if (idx < 0) {
        log_.error("Scene '" + std::string(name) + "' is not registered");
        return false;
    }
    do_load(idx);
    return true;
}

void World::unload_scene() {
    for (const auto& o : objects_)
        if (!o->persistent_ && !o->parent_) destroy(*o);
    flush_destroyed();
}

void World::do_load(int index) {
    store_->sync_frame();  // progress lasts across a power loss from every scene change on
    unload_scene();
    clock_.reset_scale();
    scene_index_ = index;
    scene_name_ = scenes_.name_at(index);
    scenes_.builder_at(index)(*this);
    finish_setup();
    event("scene_load").text("scene", scene_name_).integer("index", index);
}

}  // namespace skv
