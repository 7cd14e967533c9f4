#pragma once
// The unit of behaviour attached to a game object.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/handle.hpp"
#include "common/operations.hpp"
#include "common/routine.hpp"

namespace skv {

class GameObject;
class World;

// The kinds of component that the renderer and the mixer look up; the world keeps one list
// of each, in creation order.
enum class ComponentKind : unsigned char {
    other,
    mesh_renderer,
    camera,
    light,
    canvas,
    ui_rect,
    ui_image,
    ui_text,
    ui_button,
    audio_source,
    count
};

// Update orders are plain numbers: lower values update first (see the frame order in world.hpp).
// The engine names only the standard one; the rooms that own component kinds name theirs.
namespace step_order {
inline constexpr int standard = 0;  // every kind that names no value of its own
}  // namespace step_order

class Component {
  public:
    Component();
    explicit Component(ComponentKind kind);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // Components live in blocks of the block pool.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* p, std::size_t bytes) noexcept;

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
    // A kind without a per-frame step leaves update() alone: the base version tells the
    // world, which then stops calling it.
    virtual void update();
    // Where this kind's update runs in the frame; equal values keep creation order.
    virtual int update_order() const { return step_order::standard; }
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
    ComponentKind kind() const { return kind_; }
    // Unique within its world and rising in creation order (the order of World::all_of).
    uint64_t creation_number() const { return seq_; }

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
    bool calls_dropped_ = false;  // its delayed calls ended with its teardown
    // The world's bookkeeping: creation number, update order, places in its lists.
    ComponentKind kind_ = ComponentKind::other;
    bool has_update_ = true;
    bool in_starts_ = false;
    bool in_updates_ = false;
    int order_ = 0;
    uint64_t seq_ = 0;
    size_t slot_ = 0;
    size_t kind_slot_ = 0;
};

}  // namespace skv
