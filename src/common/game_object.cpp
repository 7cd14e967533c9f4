/*
 * Keeps a tree of scene objects, each owning its components and holding a local position, Euler
 * angles and scale, from which matrices and world values are made on demand. Parent and child
 * links are plain pointers that own nothing. A transform write marks the local caches dirty and
 * takes a new stamp from the world, without visiting descendants. Reading a world value walks up
 * the parents instead, and reuses the cached result while no stamp in the chain is later than its
 * own. Activation and parent changes go the other way, refreshing components down the subtree.
 */
#include "common/game_object.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/world.hpp"

namespace skv {

GameObject::GameObject(World& world, std::string name)
    : world_(&world),
      name_(std::move(name)),
      life_(make_life_token()),
      changed_at_(world.next_transform_stamp()),
      turned_at_(changed_at_) {}

GameObject::GameObject(World& world, std::string_view name, Buffers&& kept)
    : world_(&world),
      name_(std::move(kept.name)),
      tag_(std::move(kept.tag)),
      children_(std::move(kept.children)),
      components_(std::move(kept.components)),
      life_(make_life_token()),
      changed_at_(world.next_transform_stamp()),
      turned_at_(changed_at_) {
    // Assigning and clearing, rather than replacing, keeps the capacity of the buffers taken over.
    name_.assign(name);
    tag_.assign("Untagged");
    children_.clear();
    components_.clear();
}

GameObject::~GameObject() = default;

void GameObject::strip() {
    // In the order of the destructor: the life token, the components, the children.
    life_.reset();
    components_.clear();
    children_.clear();
    parent_ = nullptr;
    // Room for what a pickup copy's objects hold, so that a reuse needs no more.
    name_.reserve(kKeptName);
    children_.reserve(kKeptParts);
    components_.reserve(kKeptParts);
}

GameObject::Buffers GameObject::take_buffers() {
    return {std::move(name_), std::move(tag_), std::move(children_), std::move(components_)};
}

bool GameObject::active_in_hierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::set_active(bool a) {
    if (active_ == a) return;
    active_ = a;
    refresh_subtree();
}

// Sizes are read again on each pass, so the loops stay valid if a refresh adds components or
// children.
void GameObject::refresh_subtree() {
    for (size_t i = 0; i < components_.size(); ++i) world_->refresh(*components_[i]);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refresh_subtree();
}

void GameObject::set_parent(GameObject* p, bool keep_world_position) {
    if (p == parent_) return;
    for (GameObject* q = p; q; q = q->parent_)
        if (q == this) return;  // no cycles
    // Read before the parent changes, since both are computed through the old chain. World scale
    // is not preserved.
    Vec3 wp = position();
    Quat wr = rotation();
    if (parent_) parent_->remove_child(this);
    parent_ = p;
    // The new ancestors may all carry old stamps, so this object needs a fresh one; otherwise
    // world values cached under the old parent would still pass as current.
    turned();
    if (p) p->children_.push_back(this);
    if (keep_world_position) {
        set_position(wp);
        set_rotation(wr);
    }
    refresh_subtree();
}

void GameObject::remove_child(GameObject* c) {
    // Children usually leave from the back (a subtree is taken down last child first).
    if (!children_.empty() && children_.back() == c)
        children_.pop_back();
    else
        std::erase(children_, c);
}

size_t GameObject::sibling_index() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return size_t(it - parent_->children_.begin());
}

// An empty path gives this object itself. "a/b" takes the first live child named "a", then its
// child "b"; there is no backtracking to a second "a".
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : cur->children_)
            if (c->name_ == part && !c->destroyed_) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::set_local_euler(Vec3 e) {
    Vec3 wrapped{wrap_degrees(e.x), wrap_degrees(e.y), wrap_degrees(e.z)};
    // Compared after wrapping, so writing -90 over a stored 270 counts as no change.
    if (same_bits(wrapped, local_euler_)) return;
    local_euler_ = wrapped;
    turned();
}

void GameObject::refresh_rotation() const {
    local_rotation_ = Quat::euler(local_euler_);
    rotation_dirty_ = false;
}

void GameObject::refresh_local() const {
    if (rotation_dirty_) refresh_rotation();
    local_matrix_ = Mat4::trs(local_position_, local_rotation_, local_scale_);
    static const Mat4 identity;
    // Compares bits, so a matrix holding -0 where the identity has 0 does not count as the
    // identity.
    local_identity_ = std::memcmp(local_matrix_.m, identity.m, sizeof identity.m) == 0;
    local_dirty_ = false;
}

void GameObject::moved() {
    local_dirty_ = true;
    changed_at_ = world_->next_transform_stamp();
}

Mat4 GameObject::world_matrix() const {
    if (!parent_ || parent_->chain_is_identity()) return local_matrix();
    // A stamp of 0 means that no world matrix has been made yet.
    if (world_matrix_at_ != 0 && chain_unchanged_since(world_matrix_at_)) return world_matrix_;
    Mat4 m = local_matrix();
    for (const GameObject* p = parent_; p; p = p->parent_) {
        const Mat4& l = p->local_matrix();
        if (!p->local_identity_) m = l * m;
    }
    world_matrix_ = m;
    world_matrix_at_ = world_->transform_stamp();
    return m;
}

Vec3 GameObject::euler() const {
    if (!parent_ || parent_->chain_is_identity()) return local_euler_;
    if (world_euler_at_ == 0 || !chain_unturned_since(world_euler_at_)) {
        world_euler_ = rotation().to_euler();
        world_euler_at_ = world_->transform_stamp();
    }
    return world_euler_;
}

void GameObject::set_euler(Vec3 e) {
    if (!parent_ || parent_->chain_is_identity()) {
        set_local_euler(e);
        return;
    }
    // Giving the same angles again skips the trip through quaternions. The object's own turn stamp
    // must be the one recorded, so a turn made by other means, or a new parent, defeats the
    // shortcut.
    if (euler_given_at_ != 0 && turned_at_ == euler_given_turned_ && same_bits(e, euler_given_) &&
        parent_->chain_unturned_since(euler_given_at_))
        return;
    set_rotation(Quat::euler(e));
    euler_given_ = e;
    euler_given_at_ = world_->transform_stamp();
    // Taken after set_rotation, which may itself have advanced the turn stamp.
    euler_given_turned_ = turned_at_;
}

Vec3 GameObject::position() const {
    if (!parent_ || parent_->chain_is_identity()) return local_position_;
    return parent_->world_matrix().transform_point(local_position_);
}

bool GameObject::chain_is_identity() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        // Called for its side effect: it brings local_identity_ up to date before the test below.
        o->local_matrix();
        if (!o->local_identity_) return false;
    }
    return true;
}

void GameObject::set_position(Vec3 p) {
    if (!parent_ || parent_->chain_is_identity()) {
        set_local_position(p);
        return;
    }
    // A parent chain flattened to zero scale has no inverse; inverse_affine then returns the
    // identity and p is stored unchanged.
    set_local_position(parent_->world_matrix().inverse_affine().transform_point(p));
}

Quat GameObject::rotation() const {
    if (!parent_ || parent_->chain_is_identity()) return local_rotation();
    if (world_rotation_at_ != 0 && chain_unturned_since(world_rotation_at_)) return world_rotation_;
    Quat q = local_rotation();
    // Each ancestor multiplies from the left, so the object's own turn applies first and the
    // root's last.
    for (const GameObject* p = parent_; p; p = p->parent_) q = p->local_rotation() * q;
    world_rotation_ = q;
    world_rotation_at_ = world_->transform_stamp();
    return q;
}

void GameObject::set_rotation(const Quat& q) {
    if (!parent_ || parent_->chain_is_identity()) {
        set_local_rotation(q);
        return;
    }
    // World rotation is parent * local, so local is the parent's inverse * world.
    set_local_rotation(parent_->rotation().inverse() * q);
}

void GameObject::look_at(Vec3 target) {
    Vec3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, and the rotation stays as it is.
    if (d.length_sq() < 1e-12f) return;
    float horiz = std::sqrt(d.x * d.x + d.z * d.z);
    // Positive pitch tips forward down, hence the minus sign: for d = (0, 1, 1) horiz is 1 and the
    // pitch is -45, with yaw 0.
    set_euler({-std::atan2(d.y, horiz) * kRad2Deg, std::atan2(d.x, d.z) * kRad2Deg, 0});
}

Vec3 GameObject::inverse_transform_point(Vec3 world) const {
    return world_matrix().inverse_affine().transform_point(world);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    // The owner is set before the world sees the component, and ref is taken before the move
    // empties c.
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->register_component(ref);
}

// Counts only the components whose call returns true, skipping those being destroyed. Components
// added by a called operation are reached in the same pass.
int GameObject::send_message(std::string_view name, const OpArg& arg) {
    int n = 0;
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroying_ && components_[i]->call(name, arg)) ++n;
    if (n == 0) world_->note_unreceived_send(name, *this);
    return n;
}

}  // namespace skv
