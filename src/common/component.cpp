/*
 * Gives components their calls by name, delayed calls and routines, mostly by forwarding to the
 * systems the world keeps. A name is looked up in the class's own operation table, and the entry
 * found is run at once, queued against the game clock or used to start a routine. The world is
 * reached through the owning object, so these calls need a component already attached to one.
 */
#include "common/component.hpp"

#include <string>

#include "common/game_object.hpp"
#include "common/world.hpp"

namespace skv {

Component::Component() : life_(make_life_token()) {}
Component::Component(ComponentKind kind) : Component() {
    kind_ = kind;
}
Component::~Component() = default;

void* Component::operator new(std::size_t bytes) {
    return BlockPool::allocate(bytes);
}

// The virtual destructor makes delete pass the size of the most derived class, so the block
// returns to the size class it was drawn from.
void Component::operator delete(void* p, std::size_t bytes) noexcept {
    BlockPool::deallocate(p, bytes);
}

void Component::update() {
    has_update_ = false;
}

World& Component::world() const {
    return object_->world();
}

void Component::set_enabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    world().refresh(*this);
}

const OpEntry* Component::find_op(std::string_view name) const {
    for (const OpEntry& e : ops())
        if (e.name == name) return &e;
    return nullptr;
}

// An unknown name fails silently, while a wrong argument kind also logs a warning. An operation
// that takes no argument accepts and ignores any.
bool Component::call(std::string_view name, const OpArg& arg) {
    const OpEntry* e = find_op(name);
    if (!e) return false;
    if (e->kind != ArgKind::none && arg.index() != size_t(e->kind)) {
        world().log().warning(std::string(name) + " on " + game_object().name() +
                              " was called with the wrong kind of argument: expected " +
                              std::string(arg_kind_name(e->kind)) + ", got " +
                              std::string(arg_kind_name(ArgKind(arg.index()))));
        return false;
    }
    if (!e->fn(*this, arg)) {
        world().log().warning(std::string(name) + " on " + game_object().name() +
                              " was called with a component of another class");
        return false;
    }
    return true;
}

void Component::invoke(std::string_view name, float seconds) {
    // A rate of 0 marks a single call.
    invoke_repeating(name, seconds, 0);
}

void Component::invoke_repeating(std::string_view name, float seconds, float rate) {
    if (destroying_) return;  // its calls end with it
    const OpEntry* e = find_op(name);
    if (!e || e->kind != ArgKind::none) {
        world().log().warning("Trying to invoke " + std::string(name) + " on " +
                              game_object().name() + ", which has no such operation");
        world().note_unreceived_send(name, game_object());
        return;
    }
    // The due time is absolute on the scaled clock: 1.5 seconds asked at time 12 falls due at
    // 13.5, later in real time while the game is slowed.
    world().invokes().add(this, e, world().clock().time() + double(seconds), rate);
}

void Component::cancel_invoke(std::string_view name) {
    world().invokes().cancel(this, name);
}
void Component::cancel_invoke() {
    world().invokes().cancel_owner(this);
}
bool Component::is_invoking(std::string_view name) const {
    return !calls_dropped_ && world().invokes().pending(this, name);
}

RoutineHandle Component::start_routine(Routine r) {
    return world().routines().start(this, std::move(r));
}

RoutineHandle Component::start_routine(std::string_view name) {
    const OpEntry* e = find_op(name);
    if (!e || e->kind != ArgKind::none) {
        world().note_unreceived_send(name, game_object());
        return {};
    }
    // A routine operation starts itself through start_routine_for, which notes its handle.
    last_started_ = {};
    e->fn(*this, OpArg{});
    return last_started_;
}

void Component::stop_routine(RoutineHandle h) {
    world().routines().stop(h);
}
void Component::stop_all_routines() {
    world().routines().stop_owner(this);
}

void start_routine_for(Component& c, Routine r) {
    c.last_started_ = c.start_routine(std::move(r));
}

}  // namespace skv
