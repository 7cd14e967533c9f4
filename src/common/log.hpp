#pragma once
// The world's log: lines kept in memory and optionally echoed to a stream.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace skv {

class Log {
  public:
    enum class Level { info, warning, error };
    struct Line {
        Level level;
        std::string text;
    };

    void info(std::string_view text) { write(Level::info, text); }
    void warning(std::string_view text) { write(Level::warning, text); }
    void error(std::string_view text) { write(Level::error, text); }
    void write(Level level, std::string_view text);

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }
    // Echo new lines to a stream (stderr in the game); null keeps them in memory only.
    void set_echo(std::FILE* f) { echo_ = f; }

  private:
    std::vector<Line> lines_;
    std::FILE* echo_ = nullptr;
    static constexpr size_t kCapacity = 4096;  // lines kept; the oldest half goes first
};

}  // namespace skv
