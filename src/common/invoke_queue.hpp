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
    // notes that owners went; end_batch ends, in one pass over the queue, the calls of every
    // owner for which gone(owner) holds (the owners of live calls still exist then).
    void drop_owner(const Component* owner);
    void begin_batch() { batching_ = true; }
    void end_batch(bool (*gone)(const Component* owner));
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
    bool batching_ = false;
    bool dropped_ = false;  // an owner with calls went in the batch under way
    uint64_t seq_ = 0;
};

}  // namespace skv
