#pragma once
// Finds the trigger contacts that began or ended and delivers them, each once.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/box_collider.hpp"
#include "common/handle.hpp"
#include "common/sweep_pairs.hpp"

namespace skv {

class GameObject;

// Two enabled colliders on active objects are in contact while their turned boxes overlap
// and at least one of them is a trigger. A contact begins once (on_trigger_enter on the
// components of both objects) and ends once (on_trigger_exit): when the boxes separate, a
// collider is disabled or switched to solid, or an object is deactivated or destroyed.
// Hooks reach only enabled components of active objects, and never an object marked for
// destruction; a contact cut while the frame frees its objects (a scene load, a destruction
// requested during the destruction step) ends without an exit.
class ContactSystem {
  public:
    ContactSystem();
    void add(BoxCollider* c);
    void remove(BoxCollider* c);
    // Frame step 5: exits due, then the contacts that began.
    void step();
    // Before the deferred destruction: contacts of doomed objects end and exits due go out.
    void settle();
    size_t collider_count() const { return colliders_.size(); }
    size_t contact_count() const { return touching_.size(); }

  private:
    struct Pair {
        uint64_t ida, idb;  // ida < idb
        BoxCollider *a, *b;
        bool operator<(const Pair& o) const { return ida != o.ida ? ida < o.ida : idb < o.idb; }
        bool operator==(const Pair& o) const { return ida == o.ida && idb == o.idb; }
    };
    // A contact that ended and has not been delivered; its colliders may go meanwhile.
    struct Ended {
        Handle<BoxCollider> a, b;
    };

    void end(const Pair& p);
    void deliver_ended();
    static void deliver_enter(GameObject& self, GameObject& other);
    static void deliver_exit(GameObject& self, GameObject& other);

    uint64_t next_id_ = 1;
    std::vector<BoxCollider*> colliders_;
    // Each collider's box as last made, beside colliders_: it holds while the object's
    // transform, the box's centre and size are those it was made from.
    struct Made {
        uint64_t at = 0;  // the world's transform stamp when made; 0: never
        Vec3 center, size;
        BoxCollider::WorldBox box;
        float inner = -1;      // box.inner() once a test needed it; -1: not yet
        bool trigger = false;  // is_trigger when last looked at
        bool fresh = true;     // made again (or its trigger switched) in this step
    };
    std::vector<Made> made_;
    // The pairs whose boxes overlapped at the last step, sorted by ids: two boxes that are
    // both as they were overlap as they did.
    std::vector<Pair> overlapped_;
    // One box per collider, by its index in colliders_: the box around its turned box as last
    // made, absent while its object is marked for destruction.
    SweepPairs sweep_;
    std::vector<Pair> touching_, now_, began_;  // sorted by ids
    std::vector<Ended> ended_, delivering_;
};

}  // namespace skv
