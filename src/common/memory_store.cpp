/*
 * Reads and writes one map whose entries hold either an integer or a string. Reads do no
 * conversion: a key that is absent or holds the other type yields the caller's fallback, while a
 * write replaces what the key held, type included.
 */
#include "common/memory_store.hpp"

namespace skv {

int32_t MemoryStore::get_int(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return fallback;
}

void MemoryStore::set_int(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    // The lookup works on the view itself; a std::string key is built just for a new entry.
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

std::string MemoryStore::get_string(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

void MemoryStore::set_string(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::string(value));
    else
        it->second = std::string(value);
}

}  // namespace skv
