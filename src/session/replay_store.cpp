/*
 * Every get and set first runs note, which probes the wrapped store and keeps the result in
 * found_, and then passes the call on. Since the first touch of a key wins, found_ shows the state
 * before the run's own writes.
 */
#include "session/replay_store.hpp"

namespace skv {

void ReplayStore::note(std::string_view key) const {
    if (found_.find(key) != found_.end()) return;
    // Two reads with different defaults tell a value from its absence.
    std::optional<Value> v;
    // A stored 7 comes back as 7 both times; an absent key gives 0 and then 1, which differ, so
    // the string test follows.
    if (int32_t a = inner_.get_int(key, 0); a == inner_.get_int(key, 1))
        v = a;
    else if (std::string s = inner_.get_string(key, ""); s == inner_.get_string(key, "-"))
        v = std::move(s);
    // Absence is stored too, as an empty optional, so a later write by the run is not mistaken for
    // a saved value.
    found_.emplace(std::string(key), std::move(v));
}

int32_t ReplayStore::get_int(std::string_view key, int32_t fallback) const {
    note(key);
    return inner_.get_int(key, fallback);
}

void ReplayStore::set_int(std::string_view key, int32_t value) {
    note(key);
    inner_.set_int(key, value);
}

std::string ReplayStore::get_string(std::string_view key, std::string_view fallback) const {
    note(key);
    return inner_.get_string(key, fallback);
}

void ReplayStore::set_string(std::string_view key, std::string_view value) {
    note(key);
    inner_.set_string(key, value);
}

std::vector<ReplayValue> ReplayStore::found() const {
    std::vector<ReplayValue> out;
    for (const auto& [key, value] : found_)
        if (value) out.push_back({key, *value});
    return out;
}

}  // namespace skv
