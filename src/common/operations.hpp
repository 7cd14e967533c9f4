#pragma once
// Operations callable by name. Each component class lists its callable operations in one
// table beside the class:
//
//   OpTable hoMove::ops() const {
//       static constexpr OpEntry table[] = {op<&hoMove::StartMove>("StartMove"), ...};
//       return table;
//   }

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "common/handle.hpp"
#include "common/math.hpp"

namespace skv {

class Component;
class GameObject;
class Routine;

// The argument kinds, in the order of the variant below.
enum class ArgKind : unsigned char {
    none = 0,
    object = 1,
    text = 2,
    number = 3,
    vec2 = 4,
    vec3 = 5,
    integer = 6,
    component = 7
};

// An argument passed by name. Text, objects and components are valid for the duration of the
// call; an operation that keeps an object or a component takes it as a Handle.
using OpArg =
    std::variant<std::monostate, GameObject*, std::string_view, float, Vec2, Vec3, int, Component*>;

// Parameter types an operation may take: float, int, std::string_view (or const std::string&),
// Vec2, Vec3, GameObject* or Handle<GameObject>, and T* or Handle<T> for a component class T.
struct OpEntry {
    std::string_view name;
    ArgKind kind;
    // False when the argument does not fit (a component of another class).
    bool (*fn)(Component&, const OpArg&);
};
using OpTable = std::span<const OpEntry>;

// The name of an argument kind, for log lines.
constexpr std::string_view arg_kind_name(ArgKind k) {
    switch (k) {
        case ArgKind::none:
            return "no argument";
        case ArgKind::object:
            return "an object";
        case ArgKind::text:
            return "a text";
        case ArgKind::number:
            return "a number";
        case ArgKind::vec2:
            return "a 2D vector";
        case ArgKind::vec3:
            return "a 3D vector";
        case ArgKind::integer:
            return "an integer";
        case ArgKind::component:
            return "a component";
    }
    return "an unknown kind";
}

// Starts a routine on a component; defined with the component.
void start_routine_for(Component& c, Routine r);

namespace detail {

template <class B>
struct component_param : std::false_type {};
template <class T>
struct component_param<T*> : std::bool_constant<std::derived_from<T, Component>> {
    using type = T;
};
template <class T>
struct component_param<Handle<T>> : std::bool_constant<std::derived_from<T, Component>> {
    using type = T;
};

template <class A>
constexpr ArgKind kind_of() {
    using B = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<B, float>)
        return ArgKind::number;
    else if constexpr (std::is_same_v<B, int>)
        return ArgKind::integer;
    else if constexpr (std::is_same_v<B, GameObject*> || std::is_same_v<B, Handle<GameObject>>)
        return ArgKind::object;
    else if constexpr (component_param<B>::value)
        return ArgKind::component;
    else if constexpr (std::is_same_v<B, std::string_view> || std::is_same_v<B, std::string>)
        return ArgKind::text;
    else if constexpr (std::is_same_v<B, Vec2>)
        return ArgKind::vec2;
    else if constexpr (std::is_same_v<B, Vec3>)
        return ArgKind::vec3;
    else
        static_assert(sizeof(A) == 0, "unsupported argument type for an operation");
}

template <class F>
struct op_traits;
template <class T, class R>
struct op_traits<R (T::*)()> {
    using cls = T;
    using ret = R;
    static constexpr ArgKind kind = ArgKind::none;
};
template <class T, class R, class A>
struct op_traits<R (T::*)(A)> {
    using cls = T;
    using ret = R;
    using arg = std::remove_cvref_t<A>;
    static constexpr ArgKind kind = kind_of<A>();
};

template <auto M>
bool call_op(Component& c, const OpArg& a) {
    using Tr = op_traits<decltype(M)>;
    auto& self = static_cast<typename Tr::cls&>(c);
    auto finish = [&](auto&& call) {
        if constexpr (std::is_same_v<typename Tr::ret, Routine>)
            start_routine_for(c, call());
        else
            call();
        return true;
    };
    if constexpr (Tr::kind == ArgKind::none) {
        (void)a;
        return finish([&]() -> decltype(auto) { return (self.*M)(); });
    } else if constexpr (Tr::kind == ArgKind::component) {
        using T = typename component_param<typename Tr::arg>::type;
        Component* given = std::get<Component*>(a);
        T* target = nullptr;
        if (given) {
            if constexpr (std::is_same_v<T, Component>)
                target = given;
            else
                target = dynamic_cast<T*>(given);
            if (!target) return false;
        }
        return finish([&]() -> decltype(auto) { return (self.*M)(typename Tr::arg(target)); });
    } else {
        using Stored = std::variant_alternative_t<size_t(Tr::kind), OpArg>;
        return finish(
            [&]() -> decltype(auto) { return (self.*M)(typename Tr::arg(std::get<Stored>(a))); });
    }
}

}  // namespace detail

static_assert(std::is_same_v<std::variant_alternative_t<size_t(ArgKind::integer), OpArg>, int>);
static_assert(
    std::is_same_v<std::variant_alternative_t<size_t(ArgKind::component), OpArg>, Component*>);

template <auto M>
constexpr OpEntry op(std::string_view name) {
    return OpEntry{name, detail::op_traits<decltype(M)>::kind, &detail::call_op<M>};
}

}  // namespace skv
