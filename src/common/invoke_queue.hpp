#pragma once
// Delayed calls by name in game time.

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/operations.hpp"

namespace skv {

class Component;

class InvokeQueue {
  public:
    InvokeQueue() {
        calls_.reserve(256);
        due_.reserve(256);
    }
    void add(Component* owner, const OpEntry* op, double due, float rate);
    void cancel(const Component* owner, std::string_view name);
    void cancel_owner(const Component* owner);
    // Ends the calls of an owner that is going away. Between begin_batch and end_batch it only
    // notes the owner, whose calls (and any it is given meanwhile) read as gone, and end_batch
    // ends them all in one pass over the queue.
    void drop_owner(const Component* owner);
    void begin_batch();
    void end_batch();
    bool pending(const Component* owner, std::string_view name) const;
    void clear() { calls_.clear(); }
    // Fires the calls due at the given game time in due order (frame step 6).
    void step(double now);
    size_t size() const { return calls_.size(); }

  private:
    struct Call {
        Component* owner;
        const OpEntry* op;
        double due;
        float rate;  // > 0: repeats every rate seconds
        uint64_t seq;
        bool dead;
    };
    std::vector<Call> calls_;
    std::vector<size_t> due_;
    std::vector<const Component*> gone_;  // owners dropped in the batch under way
    bool batching_ = false;
    bool gone(const Component* owner) const;
    uint64_t seq_ = 0;
};

}  // namespace skv
