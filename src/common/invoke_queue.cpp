/*
 * Holds delayed calls in one vector and fires them by due time. Cancelling only marks an entry
 * dead, and step erases the dead after its last call, so the indices in due_ stay valid while
 * fired calls add or cancel others.
 */
#include "common/invoke_queue.hpp"

#include <algorithm>

#include "common/component.hpp"

namespace skv {

void InvokeQueue::add(Component* owner, const OpEntry* op, double due, float rate) {
    calls_.push_back({owner, op, due, rate, seq_++, false});
}

void InvokeQueue::cancel(const Component* owner, std::string_view name) {
    for (auto& c : calls_)
        if (c.owner == owner && c.op->name == name) c.dead = true;
}

void InvokeQueue::cancel_owner(const Component* owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.dead = true;
}

void InvokeQueue::drop_owner(const Component* owner) {
    if (!batching_)
        cancel_owner(owner);
    else if (!calls_.empty())
        dropped_ = true;
}

void InvokeQueue::end_batch(bool (*gone)(const Component* owner)) {
    batching_ = false;
    if (!dropped_) return;
    dropped_ = false;
    // Dead entries are passed over before gone is asked, since their owners may no longer exist.
    for (auto& c : calls_)
        if (!c.dead && gone(c.owner)) c.dead = true;
}

bool InvokeQueue::pending(const Component* owner, std::string_view name) const {
    for (const auto& c : calls_)
        if (!c.dead && c.owner == owner && c.op->name == name) return true;
    return false;
}

void InvokeQueue::step(double now) {
    uint64_t horizon = seq_;  // calls added while firing wait for the next frame
    due_.clear();
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].dead && calls_[i].due <= now && calls_[i].seq < horizon) due_.push_back(i);
    std::sort(due_.begin(), due_.end(), [&](size_t a, size_t b) {
        return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due
                                              : calls_[a].seq < calls_[b].seq;
    });
    for (size_t i : due_) {
        // Index access: a fired call may add calls and grow the vector.
        if (calls_[i].dead) continue;
        Component* owner = calls_[i].owner;
        const OpEntry* op = calls_[i].op;
        // Updated before the call, so a one-shot is no longer pending inside its own call and a
        // repeat can cancel itself. The next time counts from the old due: due 1.0 with rate 0.5
        // at now 1.8 fires once and leaves 1.5 for the next step.
        if (calls_[i].rate > 0)
            calls_[i].due += calls_[i].rate;
        else
            calls_[i].dead = true;
        op->fn(*owner, OpArg{});
    }
    std::erase_if(calls_, [](const Call& c) { return c.dead; });
}

}  // namespace skv
