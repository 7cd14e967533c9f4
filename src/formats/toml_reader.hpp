#pragma once
// The checks that every content file reader shares: a parse guarded against deep nesting,
// and the first problem found, reported with file, line, field and what was expected.

#include <toml++/toml.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace skv {

int toml_line(const toml::source_region& r);
std::string toml_number_text(double v);

// The line of the first place where keys, tables and lists nest deeper than `limit`, or 0.
// One pass over the text before the TOML library (which recurses once per level) sees it.
int toml_too_deep_at(std::string_view text, int limit);

// Parses a document no deeper than `max_depth`; false with "path:line: ..." in `error`.
bool parse_toml(std::string_view text, const std::string& path, int max_depth, toml::table& out,
                std::string& error);

// Walks one document and keeps the first problem found. File readers derive from it and add
// the fields of their own sections.
class TomlReader {
  public:
    explicit TomlReader(const std::string& path) : path_(path) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // "path:line: field 'f': what" (the line left out when it is not known).
    void fail(int line, std::string_view field, std::string_view what);
    void expected(int line, std::string_view field, std::string_view what);

    static std::string join(std::string_view prefix, std::string_view key);
    // Unknown keys are refused by name.
    bool only_keys(const toml::table& t, std::string_view prefix,
                   std::initializer_list<std::string_view> known);
    // An integer or a finite floating-point number.
    static bool as_number(const toml::node& n, double& out);
    void boolean(const toml::table& t, std::string_view prefix, std::string_view key, bool& out);

  protected:
    const std::string& path_;
    std::string error_;
};

}  // namespace skv
