#pragma once
// A CSV row per frame of a race: the columns come from one table of (name, getter) entries
// in RaceTrace.cpp; a column is added there and nowhere else.

#include <cstdio>
#include <span>
#include <string_view>

namespace skv {

class World;
struct RaceRig;

class RaceTrace {
  public:
    struct Source {
        World& world;
        const RaceRig* rig;  // null while no race scene is loaded: race columns stay empty
    };
    struct Column {
        std::string_view name;
        int decimals;  // 0: an integer
        // A NaN leaves the cell empty.
        double (*value)(const Source&);
    };
    static std::span<const Column> columns();

    explicit RaceTrace(std::FILE* out) : out_(out) {}
    void write_header();
    void write_row(const Source& s);

  private:
    std::FILE* out_;
};

}  // namespace skv
