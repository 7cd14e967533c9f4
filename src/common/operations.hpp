#pragma once
// Operations callable by name. Each component class lists its callable operations in one
// table beside the class:
//
//   OpTable hoMove::ops() const {
//       static constexpr OpEntry table[] = {op<&hoMove::StartMove>("StartMove"), ...};
//       return table;
//   }

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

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
    vec3 = 5
};

// An argument passed by name; text is a view, valid for the duration of the call.
using OpArg = std::variant<std::monostate, GameObject*, std::string_view, float, Vec2, Vec3>;

struct OpEntry {
    std::string_view name;
    ArgKind kind;
    void (*fn)(Component&, const OpArg&);
};
using OpTable = std::span<const OpEntry>;

// Starts a routine on a component; defined with the component.
void start_routine_for(Component& c, Routine r);

namespace detail {

template <class A>
constexpr ArgKind kind_of() {
    using B = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<B, float>)
        return ArgKind::number;
    else if constexpr (std::is_same_v<B, GameObject*>)
        return ArgKind::object;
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
void call_op(Component& c, const OpArg& a) {
    using Tr = op_traits<decltype(M)>;
    auto& self = static_cast<typename Tr::cls&>(c);
    auto run = [&]() -> decltype(auto) {
        if constexpr (Tr::kind == ArgKind::none) {
            (void)a;
            return (self.*M)();
        } else {
            using Stored = std::variant_alternative_t<size_t(Tr::kind), OpArg>;
            return (self.*M)(typename Tr::arg(std::get<Stored>(a)));
        }
    };
    if constexpr (std::is_same_v<typename Tr::ret, Routine>)
        start_routine_for(c, run());
    else
        run();
}

}  // namespace detail

template <auto M>
constexpr OpEntry op(std::string_view name) {
    return OpEntry{name, detail::op_traits<decltype(M)>::kind, &detail::call_op<M>};
}

}  // namespace skv
