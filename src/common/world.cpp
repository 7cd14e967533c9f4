/*
 * Runs a world of game objects and components frame by frame, through starts, updates, tweens,
 * contacts, delayed calls and routines, then destruction and a requested scene load. A new
 * component waits in pending_setup_ until finish_setup() hands it to refresh(), which wakes it and
 * lists it for its start; the start lists it for updates. A destroyed object is only marked until
 * flush_destroyed() runs its hooks and then frees it. Objects and components store their own list
 * positions, so removal leaves null gaps that the flush closes at its end.
 */
#include "common/world.hpp"

#include <algorithm>
#include <atomic>
#include <new>

#include "common/headless_device.hpp"
#include "common/memory_store.hpp"

namespace skv {

World::World(uint64_t seed) : random_(seed), routines_(*this) {
    own_store_ = std::make_unique<MemoryStore>();
    own_device_ = std::make_unique<HeadlessDevice>(log_, this);
    store_ = own_store_.get();
    device_ = own_device_.get();
    components_.reserve(1024);
    spare_objects_.reserve(kSpareObjects);
    starts_.items.reserve(256);
    updates_.items.reserve(256);
}

World::~World() {
    // Routines, delayed calls and tweens go while the objects they refer to still exist.
    routines_.stop_all();
    // Tear down without lifecycle calls: the world is going away.
    invokes_.clear();
    tweens_.kill_all();
    objects_.clear();
}

size_t World::next_statics_slot() {
    static std::atomic<size_t> next{0};
    // One counter serves the whole program; being atomic, it gives two threads different slots.
    return next.fetch_add(1);
}

void World::set_store(SavedStore* s) {
    // Null goes back to the world's own store. A store passed in is not owned here and must
    // outlive its use.
    store_ = s ? s : own_store_.get();
}
void World::set_device(Device* d) {
    device_ = d ? d : own_device_.get();
}

GameObject& World::create_object(std::string_view name, GameObject* parent) {
    if (spare_objects_.empty()) {
        objects_.push_back(std::make_unique<GameObject>(*this, std::string(name)));
    } else {
        // A spare is rebuilt in place: its buffers are taken out, then the destructor and
        // constructor run on the same memory. The new object starts with fresh state but needs no
        // new block of its own.
        std::unique_ptr<GameObject> o = std::move(spare_objects_.back());
        spare_objects_.pop_back();
        GameObject::Buffers kept = o->take_buffers();
        GameObject* at = o.get();
        at->~GameObject();
        new (at) GameObject(*this, name, std::move(kept));
        objects_.push_back(std::move(o));
    }
    GameObject& o = *objects_.back();
    // free_tree() finds the owning pointer through slot_, so it has to match the position in
    // objects_.
    o.slot_ = objects_.size() - 1;
    if (parent) o.set_parent(parent, false);
    return o;
}

GameObject& World::instantiate(const Prefab& prefab, Vec3 position, Vec3 euler,
                               GameObject* parent) {
    GameObject& o = prefab(*this);
    if (parent) o.set_parent(parent, false);
    o.set_position(position);
    o.set_euler(euler);
    // Set-up runs after the placing, so awake() finds the object under its parent and in position.
    // It takes in every component still pending, not just this prefab's.
    finish_setup();
    return o;
}

void World::register_component(Component& c) {
    // Numbers rise with creation, which gives starts their order and settles ties between equal
    // update orders.
    c.seq_ = next_seq_++;
    c.order_ = c.update_order();
    c.slot_ = components_.size();
    components_.push_back(&c);
    if (c.kind_ != ComponentKind::other) {
        auto& list = kinds_[size_t(c.kind_)];
        c.kind_slot_ = list.size();
        list.push_back(&c);
    }
    pending_setup_.push_back(&c);
}

void World::finish_setup() {
    // Set-up may create further components; take them in turn.
    for (size_t i = 0; i < pending_setup_.size(); ++i) {
        Component* c = pending_setup_[i];
        // refresh() ignores a pending component, so the flag has to fall first.
        c->pending_ = false;
        refresh(*c);
    }
    pending_setup_.clear();
}

// Brings a component in line with its object's state and its own enabled flag; with nothing
// changed it does nothing. awake() runs once, when the object is first found active, even if the
// component itself is disabled.
void World::refresh(Component& c) {
    if (c.pending_ || c.destroying_) return;
    GameObject& o = *c.object_;
    bool active = o.active_in_hierarchy() && !o.destroyed_;
    if (active && !c.awoken_) {
        c.awoken_ = true;
        c.awake();
        // awake() may destroy its own component or switch its object off, so both are checked
        // again.
        if (c.destroying_) return;
        active = o.active_in_hierarchy();
    }
    bool live = active && c.enabled_ && c.awoken_;
    if (live == c.live_) return;
    // Set before the hook, so that a hook leading back into refresh() sees the new state and does
    // not run twice.
    c.live_ = live;
    if (live) {
        if (!c.started_)
            list_start(c);
        else
            list_update(c);
        c.on_enable();
    } else {
        // The entry stays listed, as a walk may be under way; walks skip it through live_ until
        // compact_step_lists() drops it. Should it come back before that, in_starts_ or
        // in_updates_ keeps it from being listed twice.
        starts_.dirty = updates_.dirty = true;
        c.on_disable();
    }
}

// ---- The start and update walks ----

bool World::start_before(const Component* a, const Component* b) {
    return a->seq_ < b->seq_;
}

bool World::update_before(const Component* a, const Component* b) {
    // A component of order 1 made last still runs before one of order 2 made first.
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
}

void World::insert(StepList& l, Component* c, bool (*before)(const Component*, const Component*)) {
    // The search needs a list sorted by the same rule; inserting here and erasing in place both
    // keep it so.
    auto it = std::upper_bound(l.items.begin(), l.items.end(), c, before);
    // With the cursor on 4, an insert at 2 or 4 pushes the current component to 5 and the cursor
    // follows. An insert at 5 is still ahead and gets its turn in this walk.
    size_t at = size_t(it - l.items.begin());
    l.items.insert(it, c);
    // An entry behind the walk's current one waits for the next walk.
    if (l.walking && at <= l.cursor) ++l.cursor;
}

void World::list_start(Component& c) {
    if (c.in_starts_) return;
    c.in_starts_ = true;
    insert(starts_, &c, start_before);
}

void World::list_update(Component& c) {
    if (c.in_updates_ || !c.has_update_) return;
    c.in_updates_ = true;
    insert(updates_, &c, update_before);
}

void World::compact_step_lists() {
    if (starts_.dirty && !starts_.walking) {
        starts_.dirty = false;
        std::erase_if(starts_.items, [](Component* c) {
            bool keep = c->live_ && !c->started_;
            c->in_starts_ = keep;
            return !keep;
        });
    }
    if (updates_.dirty && !updates_.walking) {
        updates_.dirty = false;
        std::erase_if(updates_.items, [](Component* c) {
            bool keep = c->live_ && c->has_update_;
            c->in_updates_ = keep;
            return !keep;
        });
    }
}

void World::run_starts() {
    StepList& l = starts_;
    if (l.items.empty()) return;
    l.walking = true;
    // The size is read each time, since on_start() may list more; a newer component sorts last and
    // starts in this same walk.
    for (l.cursor = 0; l.cursor < l.items.size(); ++l.cursor) {
        Component* c = l.items[l.cursor];
        if (!c->live_ || c->started_) continue;
        c->started_ = true;
        // Listed before on_start(), so its first update comes in the same frame, as step() runs
        // the updates next.
        list_update(*c);
        c->on_start();
    }
    l.walking = false;
    l.dirty = true;
    compact_step_lists();
}

void World::run_updates() {
    StepList& l = updates_;
    l.walking = true;
    for (l.cursor = 0; l.cursor < l.items.size(); ++l.cursor) {
        Component* c = l.items[l.cursor];
        // A component destroyed earlier in this walk is still in the list, but tear_down() has
        // cleared live_.
        if (!c->live_ || !c->has_update_) continue;
        c->update();
        if (!c->has_update_) l.dirty = true;
    }
    l.walking = false;
}

// ---- Destruction ----

void World::destroy(GameObject& obj) {
    if (obj.destroyed_) return;
    obj.destroyed_ = true;
    for (GameObject* ch : obj.children_) destroy(*ch);
    // Children are listed as well; flush_destroyed() strikes them out and reaches them through
    // their parent.
    doomed_.push_back(&obj);
}

void World::destroy(Component& c) {
    if (c.destroying_) return;
    // Unlike an object's, a component's hooks run at once, inside the call.
    tear_down(c);
    // The component object itself is freed with the deferred destruction.
    doomed_components_.push_back(&c);
}

// Ends a component's life in the world: hooks, routines, delayed calls and list places.
void World::tear_down(Component& c) {
    // Set first, so a hook that destroys the component again returns early and refresh() leaves it
    // alone.
    c.destroying_ = true;
    {
        if (c.live_) {
            c.live_ = false;
            c.on_disable();
        }
        c.on_destroy();
    }
    // This follows the hooks, so routines and delayed calls they start are dropped too.
    routines_.stop_owner(&c);
    invokes_.drop_owner(&c);
    c.calls_dropped_ = true;
    // Erasing here would shift the components behind it and make their slot_ wrong.
    components_[c.slot_] = nullptr;
    if (c.kind_ != ComponentKind::other) kinds_[size_t(c.kind_)][c.kind_slot_] = nullptr;
    components_dirty_ = true;
    starts_.dirty = updates_.dirty = true;
}

void World::dont_destroy_on_load(GameObject& obj) {
    // A child leaves its parent (keeping its place in the world), so that the scene it was
    // built in still goes with the next load.
    if (obj.parent()) obj.set_parent(nullptr, true);
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // unload_scene() looks only at objects without a parent, so a child added later, without
        // this mark, still stays with its persistent root.
        o->persistent_ = true;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
}

void World::tear_down(GameObject& obj) {
    // Children end before their parent, the last one first.
    for (size_t i = obj.children_.size(); i-- > 0;) tear_down(*obj.children_[i]);
    for (size_t i = 0; i < obj.components_.size(); ++i)
        if (!obj.components_[i]->destroying_) tear_down(*obj.components_[i]);
    // Done after the hooks, so a tween that one of them starts on this object goes as well.
    tweens_.kill_target(&obj);
}

void World::free_tree(GameObject& obj) {
    for (GameObject* ch : obj.children_) free_tree(*ch);
    retire(objects_[obj.slot_]);
}

// Moving the pointer out leaves the null in objects_. The object becomes a spare while there is
// room, else it is freed on return.
void World::retire(std::unique_ptr<GameObject>& slot) {
    std::unique_ptr<GameObject> o = std::move(slot);
    if (!keep_spares_ || spare_objects_.size() >= kSpareObjects) return;
    o->strip();
    spare_objects_.push_back(std::move(o));
}

void World::flush_destroyed() {
    // The lists of a round swap with the world's own, so both keep their storage.
    std::vector<Component*>& comps = flushing_components_;
    std::vector<GameObject*>& objs = flushing_;
    while (!doomed_.empty() || !doomed_components_.empty()) {
        comps.swap(doomed_components_);
        doomed_components_.clear();
        objs.swap(doomed_);
        doomed_.clear();
        // The roots of the doomed subtrees: a destroyed object takes its children along.
        std::erase_if(objs, [](GameObject* o) { return o->parent_ && o->parent_->destroyed_; });
        // First every hook (which may destroy more, handled in the next round), then the
        // freeing, so that nothing freed is touched.
        invokes_.begin_batch();
        for (GameObject* o : objs) tear_down(*o);
        invokes_.end_batch([](const Component* c) { return c->calls_dropped_; });
        // The step lists still point at the components just torn down, so they are swept before
        // the freeing below.
        compact_step_lists();
        if (!pending_setup_.empty())
            std::erase_if(pending_setup_, [](Component* c) { return c->destroying_; });
        // These were destroyed singly. They go before the objects, because c->object_ must exist
        // to give them up.
        for (Component* c : comps) {
            auto& v = c->object_->components_;
            auto it = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == c; });
            if (it != v.end()) v.erase(it);
        }
        for (GameObject* o : objs) {
            // Only roots are left in objs, so a parent found here outlasts this round and has to
            // drop its child pointer.
            if (o->parent_) o->parent_->remove_child(o);
            o->parent_ = nullptr;
            free_tree(*o);
            objects_dirty_ = true;
        }
        comps.clear();
        objs.clear();
    }
    if (objects_dirty_) {
        objects_dirty_ = false;
        // Closing gaps moves what follows: in a, null, b the last goes from slot 2 to 1, hence the
        // renumbering.
        std::erase(objects_, nullptr);
        for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    }
    if (components_dirty_) {
        components_dirty_ = false;
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
        for (auto& list : kinds_) {
            std::erase(list, nullptr);
            for (size_t i = 0; i < list.size(); ++i) list[i]->kind_slot_ = i;
        }
    }
}

GameObject* World::find(std::string_view name) const {
    // The earliest made match wins. Entries can be null or already marked during a flush, so both
    // are tested.
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->name_ == name && o->active_in_hierarchy()) return o.get();
    return nullptr;
}

GameObject* World::find_any(std::string_view name) const {
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* World::find_with_tag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->tag_ == tag && o->active_in_hierarchy()) return o.get();
    return nullptr;
}

void World::find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->tag_ == tag && o->active_in_hierarchy())
            out.push_back(o.get());
}

void World::step(double real_dt) {
    clock_.begin_frame(real_dt);
    input_.begin_frame();
    // Each of these calls wakes what was created before it, so the next stage finds it set up.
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
    compact_step_lists();
    if (pending_scene_ >= 0) {
        int idx = pending_scene_;
        // Cleared before the load, so a scene the builder itself asks for is kept and loaded at
        // the end of the next frame.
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
    // A later request in the same frame replaces this one.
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
    // destroy() only marks, so objects_ can be walked meanwhile; roots are enough, as it takes
    // their children along.
    for (const auto& o : objects_)
        if (o && !o->persistent_ && !o->parent_) destroy(*o);
    // The next scene's objects come from fresh storage.
    keep_spares_ = false;
    flush_destroyed();
    keep_spares_ = true;
    // The flush added none, so these are the spares gathered while the old scene ran.
    spare_objects_.clear();
    compact_step_lists();
}

void World::do_load(int index) {
    store_->sync_frame();  // progress lasts across a power loss from every scene change on
    unload_scene();
    clock_.reset_scale();
    scene_index_ = index;
    ++scene_loads_;
    scene_name_ = scenes_.name_at(index);
    // The index and name are set by now, so the builder already sees those of the new scene.
    scenes_.builder_at(index)(*this);
    finish_setup();
    event("scene_load").text("scene", scene_name_).integer("index", index);
}

}  // namespace skv
