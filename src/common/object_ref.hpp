#pragma once
// A kept reference to an engine object, a game object or a component; empty once it is gone.

#include <concepts>
#include <cstddef>

#include "common/game_object.hpp"
#include "common/handle.hpp"
#include "common/operations.hpp"

namespace skv {

class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(GameObject* o) : object_(o) {}
    ObjectRef(Handle<GameObject> o) : object_(std::move(o)) {}
    template <std::derived_from<Component> T>
    ObjectRef(T* c) : component_(Handle<Component>(c)), is_component_(true) {}
    template <std::derived_from<Component> T>
    ObjectRef(Handle<T> c) : component_(Handle<Component>(c)), is_component_(true) {}

    // The game object, when this refers to one.
    GameObject* object() const { return object_.get(); }
    // The component, when this refers to one.
    Component* component() const { return component_.get(); }
    bool refers_to_component() const { return is_component_; }
    explicit operator bool() const { return object() || component(); }

    // The argument an operation called by name receives: the component or the object (null
    // once it is gone, of the same kind).
    OpArg arg() const {
        if (is_component_) return OpArg{component()};
        return OpArg{object()};
    }

  private:
    Handle<GameObject> object_;
    Handle<Component> component_;
    bool is_component_ = false;
};

}  // namespace skv
