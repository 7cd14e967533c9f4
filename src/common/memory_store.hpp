/*
 * Keeps values in an ordered map and turns the two calls that would persist them, flush and
 * sync_frame, into counters, so a caller can check how often they were made.
 */
#pragma once
// A saved store held in memory only (tests, and headless runs that keep nothing).

#include <map>
#include <string>
#include <variant>

#include "common/saved_store.hpp"

namespace skv {

class MemoryStore : public SavedStore {
  public:
    using Value = std::variant<int32_t, std::string>;

    int32_t get_int(std::string_view key, int32_t fallback) const override;
    void set_int(std::string_view key, int32_t value) override;
    std::string get_string(std::string_view key, std::string_view fallback) const override;
    void set_string(std::string_view key, std::string_view value) override;
    void flush() override { ++flushes_; }
    void sync_frame() override { ++syncs_; }

    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    int flush_count() const { return flushes_; }
    int sync_count() const { return syncs_; }
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

  private:
    // std::less<> is transparent, so find() compares a string_view with the keys without building
    // a std::string.
    std::map<std::string, Value, std::less<>> values_;
    int flushes_ = 0;
    int syncs_ = 0;
};

}  // namespace skv
