#pragma once
// Settings of a level file that later builders read by dotted key ("traffic.vehicles"):
// numbers, flags, texts and lists of them, each with the line it came from.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace skv {

struct FreeValue {
    enum class Kind { integer, real, boolean, text, list };
    Kind kind = Kind::integer;
    int64_t integer = 0;
    double real = 0;
    bool boolean = false;
    std::string text;
    std::vector<FreeValue> items;  // list
    int line = 0;

    bool is_number() const { return kind == Kind::integer || kind == Kind::real; }
    double number() const { return kind == Kind::integer ? double(integer) : real; }
};

class FreeSettings {
  public:
    void set(std::string key, FreeValue v) { values_[std::move(key)] = std::move(v); }
    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    const FreeValue* find(std::string_view key) const;

    // Reads with a fallback for a missing key or a value of another kind (integers read as
    // reals; reals are not read as integers).
    int64_t get_int(std::string_view key, int64_t fallback) const;
    double get_number(std::string_view key, double fallback) const;
    bool get_bool(std::string_view key, bool fallback) const;
    std::string get_text(std::string_view key, std::string_view fallback) const;
    // A list of numbers; empty when missing or not a list of numbers.
    std::vector<double> get_numbers(std::string_view key) const;

    // Every key, sorted.
    std::vector<std::string> keys() const;
    bool empty() const { return values_.empty(); }

  private:
    std::map<std::string, FreeValue, std::less<>> values_;
};

}  // namespace skv
