#pragma once
// A scene object: name, tag, activation, hierarchy, transform and components.

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/component.hpp"
#include "common/handle.hpp"
#include "common/math.hpp"

namespace skv {

class World;

class GameObject {
  public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool compare_tag(std::string_view t) const { return tag_ == t; }

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool a);
    bool destroyed() const { return destroyed_; }
    // Kept across scene loads (World::dont_destroy_on_load).
    bool persistent() const { return persistent_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    void set_parent(GameObject* p, bool keep_world_position = true);
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    size_t child_count() const { return children_.size(); }
    size_t sibling_index() const;
    // A descendant by a path of child names separated by '/'.
    GameObject* find(std::string_view path) const;
    GameObject* root();

    // Transform. Euler angles are degrees, stored wrapped into [0, 360).
    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p) {
        if (same_bits(p, local_position_)) return;
        local_position_ = p;
        moved();
    }
    Vec3 local_euler() const { return local_euler_; }
    void set_local_euler(Vec3 e);
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) {
        if (same_bits(s, local_scale_)) return;
        local_scale_ = s;
        moved();
    }
    const Quat& local_rotation() const {
        if (rotation_dirty_) refresh_rotation();
        return local_rotation_;
    }
    void set_local_rotation(const Quat& q) { set_local_euler(q.to_euler()); }

    // World values. Ancestors whose local matrices are exactly the identity count for
    // nothing: under a chain of them the world values are the local ones.
    Vec3 position() const;
    void set_position(Vec3 p);
    Quat rotation() const;
    void set_rotation(const Quat& q);
    Vec3 euler() const;
    void set_euler(Vec3 e);
    const Mat4& local_matrix() const {
        if (local_dirty_) refresh_local();
        return local_matrix_;
    }
    Mat4 world_matrix() const;
    Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }
    // Turns so that forward points at the target, keeping world up.
    void look_at(Vec3 target);
    Vec3 transform_point(Vec3 local) const { return world_matrix().transform_point(local); }
    Vec3 inverse_transform_point(Vec3 world) const;
    // True when neither this object nor an ancestor changed after the stamp.
    bool chain_unchanged_since(uint64_t stamp) const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (o->changed_at_ > stamp) return false;
        return true;
    }
    // The same for the rotations alone (a move that keeps the turn leaves them).
    bool chain_unturned_since(uint64_t stamp) const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (o->turned_at_ > stamp) return false;
        return true;
    }

    // Components.
    template <class T, class... A>
    T& add_component(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get_component() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (auto* t = get_component<T>()) return t;
        for (GameObject* ch : children_)
            if (include_inactive || ch->active_self())
                if (auto* t = ch->get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    T* get_component_in_parent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->get_component<T>()) return t;
        return nullptr;
    }
    // The first component of a looked-up kind (ComponentKind), found without a cast.
    template <class T>
    T* get_of_kind() const {
        for (const auto& c : components_)
            if (c->kind() == T::kind_id && !c->destroying_) return static_cast<T*>(c.get());
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls an operation by name on every component of this object; a name no component
    // declares is ignored. Returns how many components took the call.
    int send_message(std::string_view name, const OpArg& arg = {});

    const LifeToken& life_token() const { return life_; }

  private:
    friend class World;
    // The buffers of a freed object, kept by the world for the next object it makes: its
    // name's, tag's, children's and components' storage.
    struct Buffers {
        std::string name, tag;
        std::vector<GameObject*> children;
        std::vector<std::unique_ptr<Component>> components;
    };
    static constexpr size_t kKeptName = 32, kKeptParts = 4;
    GameObject(World& world, std::string_view name, Buffers&& kept);
    // Frees what a destroyed object holds as its destructor would, keeping the buffers.
    void strip();
    Buffers take_buffers();
    void attach(std::unique_ptr<Component> c);
    void refresh_subtree();
    void remove_child(GameObject* c);
    // True when this object's and every ancestor's local matrix is the identity.
    bool chain_is_identity() const;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    size_t slot_ = 0;  // place in the world's object list
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    // Beside the hierarchy, ahead of the transform: what a destruction walks.
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken life_;
    Vec3 local_position_;
    Vec3 local_euler_;
    Vec3 local_scale_{1, 1, 1};
    // True when the two hold the same bits: a write of the value already held (the same
    // pose every frame) changes nothing and keeps what was made from it.
    static bool same_bits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
    // The local rotation and matrix, made again from the values above after they change.
    void refresh_rotation() const;
    void refresh_local() const;
    // A local value or the parent changed; turned() also drops the local rotation.
    void moved();
    void turned() {
        rotation_dirty_ = true;
        moved();
        turned_at_ = changed_at_;
    }
    mutable Quat local_rotation_;
    mutable Mat4 local_matrix_;
    mutable bool local_dirty_ = true;
    mutable bool rotation_dirty_ = true;
    // The local matrix is the identity, bit for bit (a grouping object at the origin).
    mutable bool local_identity_ = false;
    // The world matrix, the rotation and its Euler angles as last made, with the
    // stamps they were made at; they hold while the chain up to the root is unchanged
    // (unturned, for the rotation and the angles).
    uint64_t changed_at_;
    uint64_t turned_at_;
    mutable uint64_t world_matrix_at_ = 0, world_rotation_at_ = 0, world_euler_at_ = 0;
    mutable Mat4 world_matrix_;
    mutable Quat world_rotation_;
    mutable Vec3 world_euler_;
    // The angles last given to set_euler under a parent, the stamp after it and this
    // object's turn stamp then: the same angles under an unturned chain give the same turn.
    Vec3 euler_given_;
    uint64_t euler_given_at_ = 0, euler_given_turned_ = 0;
};

template <class T>
T* Component::get_component() const {
    return object_->get_component<T>();
}

}  // namespace skv
