#pragma once
// Finds the trigger contacts that began this frame and delivers them.

#include <cstddef>
#include <utility>
#include <vector>

namespace skv {

class BoxCollider;
class GameObject;

class ContactSystem {
  public:
    void add(BoxCollider* c);
    void remove(BoxCollider* c);
    // Frame step 5.
    void step();
    size_t collider_count() const { return colliders_.size(); }

  private:
    using Pair = std::pair<BoxCollider*, BoxCollider*>;
    std::vector<BoxCollider*> colliders_;
    void deliver(GameObject& self, GameObject& other);

    std::vector<Pair> touching_, now_, began_;
    struct Box {
        float lo[3], hi[3];
    };
    std::vector<Box> boxes_;
};

}  // namespace skv
