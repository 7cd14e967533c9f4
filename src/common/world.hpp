#pragma once
// One running game: its objects, clock, random engine, input, services and per-run values.
//
// One step of the world, in this fixed order:
//   1. take the input of this frame;
//   2. on_start() for components that are enabled and active for the first time;
//   3. update() for every enabled component of every object active in the hierarchy, in
//      creation order;
//   4. tweens advance by the scaled frame time;
//   5. trigger contacts that began or ended this frame are delivered (on_trigger_exit for
//      the ended, then on_trigger_enter for the begun), each contact once;
//   6. delayed calls that are due, in due order;
//   7. resumable routines that are ready;
//   8. contacts of objects marked for destruction end (on_trigger_exit), then deferred
//      destruction, then a pending scene load (which sets the time scale back to 1).
// Then the saved store's writes of the frame are committed (synced to disk in a frame that
// loaded a scene).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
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
    GameObject& create_object(std::string name, GameObject* parent = nullptr);
    // Copies a template into the scene at a world position and rotation.
    GameObject& instantiate(const Prefab& prefab, Vec3 position, Vec3 euler = {},
                            GameObject* parent = nullptr);
    void destroy(GameObject& obj);
    void destroy(Component& c);
    // Keeps a root object and its subtree across scene loads.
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
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    const std::vector<Component*>& components() const { return components_; }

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
        auto it = statics_.find(std::type_index(typeid(T)));
        if (it == statics_.end())
            it = statics_.emplace(std::type_index(typeid(T)), std::make_shared<T>()).first;
        return *static_cast<T*>(it->second.get());
    }

    // Called by the engine objects.
    void register_component(Component& c);
    void refresh(Component& c);
    void set_quit_requested() { quit_ = true; }
    bool quit_requested() const { return quit_; }

  private:
    void run_starts();
    void run_updates();
    void flush_destroyed();
    void destroy_now(GameObject& obj);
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
    std::vector<Component*> components_;  // creation order; null once destroyed
    std::vector<Component*> pending_setup_;
    std::vector<GameObject*> doomed_;
    std::vector<Component*> doomed_components_;
    bool components_dirty_ = false;
    std::string scene_name_;
    int scene_index_ = -1;
    int pending_scene_ = -1;
    bool quit_ = false;
    std::unique_ptr<SavedStore> own_store_;
    std::unique_ptr<Device> own_device_;
    SavedStore* store_ = nullptr;
    Device* device_ = nullptr;
    std::unordered_map<std::type_index, std::shared_ptr<void>> statics_;
};

}  // namespace skv
