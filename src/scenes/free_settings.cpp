/*
 * Answers typed reads of free settings by key. The typed getters go through find() and check the
 * value's kind, so a missing key and a value of the wrong kind look the same to the caller and
 * raise no error. Code that must tell them apart, or wants the source line, uses find() itself.
 */
#include "scenes/free_settings.hpp"

namespace skv {

const FreeValue* FreeSettings::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int64_t FreeSettings::get_int(std::string_view key, int64_t fallback) const {
    const FreeValue* v = find(key);
    return v && v->kind == FreeValue::Kind::integer ? v->integer : fallback;
}

double FreeSettings::get_number(std::string_view key, double fallback) const {
    const FreeValue* v = find(key);
    return v && v->is_number() ? v->number() : fallback;
}

bool FreeSettings::get_bool(std::string_view key, bool fallback) const {
    const FreeValue* v = find(key);
    return v && v->kind == FreeValue::Kind::boolean ? v->boolean : fallback;
}

std::string FreeSettings::get_text(std::string_view key, std::string_view fallback) const {
    const FreeValue* v = find(key);
    return v && v->kind == FreeValue::Kind::text ? v->text : std::string(fallback);
}

std::vector<double> FreeSettings::get_numbers(std::string_view key) const {
    std::vector<double> out;
    const FreeValue* v = find(key);
    if (!v || v->kind != FreeValue::Kind::list) return out;
    for (const FreeValue& i : v->items) {
        // One item that is not a number empties the whole result: 1, "a", 3 gives an empty list,
        // not 1, 3.
        if (!i.is_number()) return {};
        out.push_back(i.number());
    }
    return out;
}

std::vector<std::string> FreeSettings::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    // The map is ordered by key, so the result needs no sort.
    for (const auto& [k, v] : values_) out.push_back(k);
    return out;
}

}  // namespace skv
