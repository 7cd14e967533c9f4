#pragma once
// A reference to an object or component that reads as empty once its target is destroyed.

#include <memory>

#include "common/block_pool.hpp"

namespace skv {

// Owned by every object and component; handles watch it.
using LifeToken = std::shared_ptr<const char>;
// A new token, drawn from the block pool.
inline LifeToken make_life_token() {
    return std::allocate_shared<const char>(PoolAllocator<char>(), char(0));
}

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : ptr_(p) {
        if (p) life_ = p->life_token();
    }
    template <class U>
    Handle(const Handle<U>& o) : ptr_(o.ptr_), life_(o.life_) {}

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    void reset() { *this = Handle(); }

  private:
    template <class U>
    friend class Handle;
    T* ptr_ = nullptr;
    std::weak_ptr<const char> life_;
};

}  // namespace skv
