#pragma once
// One running game: its objects, clock, random engine, input, services and per-run values.
//
// One step of the world, in this fixed order:
//   1. take the input of this frame;
//   2. on_start() for components that are enabled and active for the first time, in creation
//      order;
//   3. update() for every enabled component of every object active in the hierarchy, by
//      update order and, within one value, in creation order;
//   4. tweens advance by the scaled frame time;
//   5. trigger contacts that began or ended this frame are delivered (on_trigger_exit for
//      the ended, then on_trigger_enter for the begun), each contact once;
//   6. delayed calls that are due, in due order;
//   7. resumable routines that are ready;
//   8. contacts of objects marked for destruction end (on_trigger_exit), then deferred
//      destruction, then a pending scene load (which sets the time scale back to 1).
// Then the saved store's writes of the frame are committed (synced to disk in a frame that
// loaded a scene).
//
// Update order: each component kind returns a plain number from update_order(); lower values
// update first and equal values keep creation order. Kinds that name no value of their own
// run at step_order::standard (0, component.hpp); the rooms that own the other kinds keep
// their values, and the table of them, beside those kinds.
//
// Steps 2 and 3 walk only the components with a start pending and those with an update of
// their own (a kind that leaves Component::update() alone drops out after its first call).
// A change made during a walk takes effect as in a walk over all components in that order:
// a component enabled or activated behind the current one waits for the next frame, one
// ahead of it runs this frame; a disabled, deactivated or destroyed component is skipped;
// the components of an object destroyed this frame still update until its end; a component
// created this frame starts at the next frame (or in this frame's start walk when it was set
// up during that walk).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/clock.hpp"
#include "common/contact_system.hpp"
#include "common/device.hpp"
#include "common/event_log.hpp"
#include "common/game_object.hpp"
#include "common/input_state.hpp"
#include "common/invoke_queue.hpp"
#include "common/log.hpp"
#include "common/random.hpp"
#include "common/routine_scheduler.hpp"
#include "common/saved_store.hpp"
#include "common/scene_registry.hpp"
#include "common/tween_manager.hpp"

namespace skv {

// A template object: builds an object tree in the world and returns its root.
using Prefab = std::function<GameObject&(World&)>;

class World {
  public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects.
    GameObject& create_object(std::string_view name, GameObject* parent = nullptr);
    // Copies a template into the scene at a world position and rotation.
    GameObject& instantiate(const Prefab& prefab, Vec3 position, Vec3 euler = {},
                            GameObject* parent = nullptr);
    void destroy(GameObject& obj);
    void destroy(Component& c);
    // Keeps an object and its subtree across scene loads; a child first becomes a root.
    void dont_destroy_on_load(GameObject& obj);
    // Runs awake and on_enable for components whose creating code has finished.
    void finish_setup();

    // Lookups over objects active in the hierarchy (the *_any forms include inactive ones).
    GameObject* find(std::string_view name) const;
    GameObject* find_any(std::string_view name) const;
    GameObject* find_with_tag(std::string_view tag) const;
    void find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <class T>
    T* find_component() const {
        for (Component* c : components_)
            if (c && c->live_)
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // Every object and component in creation order; an entry may be null while a
    // destruction is under way.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    const std::vector<Component*>& components() const { return components_; }

    // The components of one looked-up kind in creation order (enabled or not), e.g.
    //   for (const MeshRenderer* r : world.all_of<MeshRenderer>()) ...
    template <class T>
    class KindRange {
      public:
        struct iterator {
            const std::vector<Component*>* list;
            size_t i;
            void skip() {
                while (i < list->size() && !(*list)[i]) ++i;
            }
            T* operator*() const { return static_cast<T*>((*list)[i]); }
            iterator& operator++() {
                ++i;
                skip();
                return *this;
            }
            bool operator!=(const iterator& o) const { return i != o.i; }
        };
        explicit KindRange(const std::vector<Component*>& list) : list_(&list) {}
        iterator begin() const {
            iterator it{list_, 0};
            it.skip();
            return it;
        }
        iterator end() const { return {list_, list_->size()}; }

      private:
        const std::vector<Component*>* list_;
    };
    template <class T>
    KindRange<T> all_of() const {
        return KindRange<T>(kinds_[size_t(T::kind_id)]);
    }
    // How many components the start and update walks visit (for tests and benchmarks).
    size_t start_list_size() const { return starts_.items.size(); }
    size_t update_list_size() const { return updates_.items.size(); }

    // The frame.
    void step(double real_dt);

    // Scenes.
    SceneRegistry& scenes() { return scenes_; }
    const SceneRegistry& scenes() const { return scenes_; }
    // Loads at the end of this frame; an unknown name is logged and ignored.
    void load_scene(std::string_view name);
    void load_scene(int index);
    // Loads at once (start-up and tests).
    bool load_scene_now(std::string_view name);
    const std::string& scene_name() const { return scene_name_; }
    int scene_index() const { return scene_index_; }
    // How many scenes have been loaded so far; a reload of the same scene counts too.
    int scene_loads() const { return scene_loads_; }
    bool scene_load_pending() const { return pending_scene_ >= 0; }

    // Time, random numbers, the log, input.
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    InputState& input() { return input_; }
    TweenManager& tweens() { return tweens_; }
    RoutineScheduler& routines() { return routines_; }
    InvokeQueue& invokes() { return invokes_; }
    ContactSystem& contacts() { return contacts_; }
    // The event stream; event(type) starts an event of this frame.
    EventLog& events() { return events_; }
    EventBuilder event(std::string_view type) { return events_.add(type, clock_.frame_count()); }

    // Services; the world keeps the pointers, the caller keeps the objects alive.
    SavedStore& store() { return *store_; }
    void set_store(SavedStore* s);
    Device& device() { return *device_; }
    void set_device(Device* d);

    // Values shared by the components of one run across its scene loads ("static" fields).
    template <class T>
    T& statics() {
        const size_t slot = statics_slot<T>();
        if (slot >= statics_.size()) statics_.resize(slot + 1);
        std::shared_ptr<void>& p = statics_[slot];
        if (!p) p = std::make_shared<T>();
        return *static_cast<T*>(p.get());
    }

    // A name sent to an object none of whose components declares it is ignored. A test may
    // hand a list to have each such send written down as "name on object" (none by default).
    void keep_unreceived_sends(std::vector<std::string>* into) { unreceived_ = into; }
    void note_unreceived_send(std::string_view name, const GameObject& to) {
        if (unreceived_) unreceived_->push_back(std::string(name) + " on " + to.name());
    }

    // Called by the engine objects.
    void register_component(Component& c);
    void refresh(Component& c);
    void set_quit_requested() { quit_ = true; }
    bool quit_requested() const { return quit_; }
    // Orders the transform changes of the world's objects: each change takes a new stamp.
    uint64_t transform_stamp() const { return transform_stamp_; }
    uint64_t next_transform_stamp() { return ++transform_stamp_; }

  private:
    // A place in statics_ for each kind of shared values, the same in every world.
    static size_t next_statics_slot();
    template <class T>
    static size_t statics_slot() {
        static const size_t slot = next_statics_slot();
        return slot;
    }

    // A walk list of steps 2 and 3: sorted, entries kept until the end of the frame once they
    // no longer qualify, so that a walk in progress only ever sees insertions.
    struct StepList {
        std::vector<Component*> items;
        size_t cursor = 0;  // the entry being walked
        bool walking = false;
        bool dirty = false;
    };
    static bool start_before(const Component* a, const Component* b);
    static bool update_before(const Component* a, const Component* b);
    static void insert(StepList& l, Component* c,
                       bool (*before)(const Component*, const Component*));
    void list_start(Component& c);
    void list_update(Component& c);
    void compact_step_lists();
    void run_starts();
    void run_updates();
    void flush_destroyed();
    void tear_down(GameObject& obj);
    void tear_down(Component& c);
    void free_tree(GameObject& obj);
    // Frees an object; within a scene its storage is kept for the next object made.
    void retire(std::unique_ptr<GameObject>& slot);
    void unload_scene();
    void do_load(int index);

    Clock clock_;
    Random random_;
    Log log_;
    InputState input_;
    TweenManager tweens_;
    RoutineScheduler routines_;
    InvokeQueue invokes_;
    ContactSystem contacts_;
    EventLog events_;
    SceneRegistry scenes_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Freed objects whose storage create_object reuses; emptied when the scene unloads.
    static constexpr size_t kSpareObjects = 1024;
    std::vector<std::unique_ptr<GameObject>> spare_objects_;
    bool keep_spares_ = true;
    std::vector<Component*> components_;  // creation order; null once destroyed
    std::vector<Component*> kinds_[size_t(ComponentKind::count)];
    StepList starts_, updates_;
    uint64_t next_seq_ = 0;
    uint64_t transform_stamp_ = 0;
    bool objects_dirty_ = false;
    std::vector<Component*> pending_setup_;
    std::vector<GameObject*> doomed_;
    std::vector<Component*> doomed_components_;
    std::vector<GameObject*> flushing_;  // the round flush_destroyed() is freeing
    std::vector<Component*> flushing_components_;
    bool components_dirty_ = false;
    std::string scene_name_;
    int scene_index_ = -1;
    int scene_loads_ = 0;
    int pending_scene_ = -1;
    bool quit_ = false;
    std::vector<std::string>* unreceived_ = nullptr;  // see keep_unreceived_sends
    std::unique_ptr<SavedStore> own_store_;
    std::unique_ptr<Device> own_device_;
    SavedStore* store_ = nullptr;
    Device* device_ = nullptr;
    std::vector<std::shared_ptr<void>> statics_;  // by statics_slot
};

}  // namespace skv
