#pragma once
// The writes of frame f in the store crash test, and what the store holds after frame f.

#include <map>
#include <string>
#include <variant>

#include "common/saved_store.hpp"

namespace skv::test {

using CrashValue = std::variant<int32_t, std::string>;

// Per frame: "frame" := f, "count_<f mod 13>" := f, "text_<f mod 7>" := "t<f>", "flip" alternates
// between an integer and a string, and every fifth frame "big" := a 3000-byte string.
inline std::map<std::string, CrashValue> crash_frame_writes(int f) {
    std::map<std::string, CrashValue> w;
    w["frame"] = f;
    w["count_" + std::to_string(f % 13)] = f;
    w["text_" + std::to_string(f % 7)] = "t" + std::to_string(f);
    if (f % 2)
        w["flip"] = f;
    else
        w["flip"] = "f" + std::to_string(f);
    if (f % 5 == 0) w["big"] = std::string(3000, char('a' + f % 26));
    return w;
}

inline void write_crash_frame(SavedStore& store, int f) {
    for (auto& [k, v] : crash_frame_writes(f)) {
        if (auto* i = std::get_if<int32_t>(&v))
            store.set_int(k, *i);
        else
            store.set_string(k, std::get<std::string>(v));
    }
}

// Everything the store holds once frames 1..f are complete. Every key is written at least
// once in any 13 frames, so the last 13 frames decide.
inline std::map<std::string, CrashValue> crash_state_after(int f) {
    std::map<std::string, CrashValue> state;
    for (int g = f; g >= 1 && g > f - 13; --g)
        for (auto& [k, v] : crash_frame_writes(g)) state.emplace(k, v);
    return state;
}

}  // namespace skv::test
