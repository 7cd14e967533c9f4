#pragma once
// The unit of behaviour attached to a game object.

#include <string_view>

#include "common/handle.hpp"
#include "common/operations.hpp"
#include "common/routine.hpp"

namespace skv {

class GameObject;
class World;

class Component {
  public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& game_object() const { return *object_; }
    World& world() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool e);
    // Enabled, awake and on an object active in the hierarchy.
    bool is_active_and_enabled() const { return live_; }

    // Lifecycle hooks. awake: once the creating code has finished setting the component up
    // and its object is active; on_start: before its first update; update: every frame while
    // active and enabled. The start hook is named on_start so that it never meets an operation
    // named "start".
    virtual void awake() {}
    virtual void on_start() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void update() {}
    // Trigger contacts (see ContactSystem): once when a contact begins, once when it ends.
    virtual void on_trigger_enter(GameObject& /*other*/) {}
    virtual void on_trigger_exit(GameObject& /*other*/) {}
    virtual void on_destroy() {}

    // The operations of this class callable by name.
    virtual OpTable ops() const { return {}; }
    const OpEntry* find_op(std::string_view name) const;
    // Calls an operation by name; false when this component has no such operation.
    bool call(std::string_view name, const OpArg& arg = {});

    // Delayed calls by name, in game time; they fire while the object is inactive too.
    void invoke(std::string_view name, float seconds);
    void invoke_repeating(std::string_view name, float seconds, float rate);
    void cancel_invoke(std::string_view name);
    void cancel_invoke();
    bool is_invoking(std::string_view name) const;

    // Resumable routines owned by this component.
    RoutineHandle start_routine(Routine r);
    RoutineHandle start_routine(std::string_view name);
    void stop_routine(RoutineHandle h);
    void stop_all_routines();

    template <class T>
    T* get_component() const;

    const LifeToken& life_token() const { return life_; }

  private:
    friend class GameObject;
    friend void start_routine_for(Component& c, Routine r);
    RoutineHandle last_started_;
    friend class World;
    GameObject* object_ = nullptr;
    LifeToken life_;
    bool enabled_ = true;
    bool pending_ = true;  // created, not yet set up
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroying_ = false;
};

}  // namespace skv
