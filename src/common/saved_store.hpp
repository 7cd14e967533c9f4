#pragma once
// The saved store: a persistent map from text keys to 32-bit integers or strings.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace skv {

class SavedStore {
  public:
    virtual ~SavedStore() = default;
    virtual int32_t get_int(std::string_view key, int32_t fallback) const = 0;
    virtual void set_int(std::string_view key, int32_t value) = 0;
    virtual std::string get_string(std::string_view key, std::string_view fallback) const = 0;
    virtual void set_string(std::string_view key, std::string_view value) = 0;
    // Writes every pending value to persistent storage now.
    virtual void flush() = 0;
    // Called by the world at the end of every frame: the frame's writes become durable.
    virtual void end_frame() {}
    // The writes of this frame must survive a power loss (a reward, a purchase, a scene load):
    // the commit at the end of the frame syncs to disk.
    virtual void sync_frame() {}
    // Adds delta to an integer read with default 0, saturating at the 32-bit limits.
    int32_t add_int(std::string_view key, int32_t delta) {
        int64_t sum = int64_t(get_int(key, 0)) + delta;
        constexpr int64_t lo = std::numeric_limits<int32_t>::min();
        constexpr int64_t hi = std::numeric_limits<int32_t>::max();
        int32_t v = int32_t(sum < lo ? lo : sum > hi ? hi : sum);
        set_int(key, v);
        return v;
    }
};

}  // namespace skv
