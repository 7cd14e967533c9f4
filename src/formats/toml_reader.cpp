/*
 * Guards TOML parsing against deep nesting and turns what goes wrong into messages with path and
 * line. `parse_toml` first runs a hand-written scan that measures depth without building anything,
 * and only then calls the library. The `TomlReader` methods work on the parsed tables afterwards
 * and share one error string, in which the first problem stays.
 */
#include "formats/toml_reader.hpp"

#include <cmath>
#include <cstdio>
#include <vector>

namespace skv {

int toml_line(const toml::source_region& r) {
    return int(r.begin.line);
}

// `%g` keeps six significant digits: 0.5 gives "0.5", but 1234567 gives "1.23457e+06". The text
// does not always read back as the same number.
std::string toml_number_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Text that is not valid TOML is left to the parser; the scan keeps a stack of at most
// `limit` entries.
int toml_too_deep_at(std::string_view text, int limit) {
    struct Open {
        char kind;  // '[' list, '{' inline table
        int depth;  // the depth of the value that opened it
    };
    std::vector<Open> open;
    int line = 1;
    // Keys outside brackets count their depth from here, so it stays in force until the next
    // header replaces it.
    int header = 0;      // depth of the last [table] header
    bool in_key = true;  // reading a key (before '=')
    bool at_line_start = true;
    // Dots seen so far in the current key; each one adds a level, as `a.b = 1` puts b inside a
    // table a.
    int key_dots = 0;
    size_t i = 0, n = text.size();
    auto here = [&]() { return open.empty() ? header : open.back().depth; };
    auto value_depth = [&]() {
        // A value after "key =" sits one below its key's last part; a list's element one below
        // the list.
        if (!open.empty() && open.back().kind == '[') return open.back().depth + 1;
        // Under `[a.b]` the header depth is 2, so the value of `c.d = 1` sits at 2 + 1 + 1 = 4.
        return here() + key_dots + 1;
    };
    // Moves `i` past a quoted string, so that brackets, dots, '=' and '#' inside it are not taken
    // for structure. A quoted key such as "a.b" therefore counts as one part. Backslash escapes
    // are honoured only in double quotes, since TOML's single-quoted strings have none.
    auto skip_string = [&](char q) {
        bool triple = i + 2 < n && text[i + 1] == q && text[i + 2] == q;
        i += triple ? 3 : 1;
        while (i < n) {
            char c = text[i];
            if (c == '\\' && q == '"') {
                i += 2;
                continue;
            }
            if (c == '\n') {
                // `i` stays on the newline, so the main loop counts the line and starts a new key
                // there.
                if (!triple) return;  // an unterminated string: the parser reports it
                ++line;
            }
            if (c == q && (!triple || (i + 2 < n && text[i + 1] == q && text[i + 2] == q))) {
                i += triple ? 3 : 1;
                return;
            }
            ++i;
        }
    };
    while (i < n) {
        char c = text[i];
        if (c == '#') {
            while (i < n && text[i] != '\n') ++i;
            continue;
        }
        if (c == '"' || c == '\'') {
            skip_string(c);
            at_line_start = false;
            continue;
        }
        if (c == '\n') {
            ++line;
            ++i;
            // A newline ends a key and its value only outside brackets; a list that runs over
            // several lines keeps its state.
            if (open.empty()) {
                in_key = true;
                at_line_start = true;
                key_dots = 0;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Both conditions matter: a '[' that starts a line inside an open list is a nested list,
        // not a header.
        if (at_line_start && open.empty() && c == '[') {
            // A [table] or [[array of tables]] header: its depth is its dotted parts.
            int dots = 0;
            ++i;
            bool array = i < n && text[i] == '[';  // an array of tables adds its element
            while (i < n && text[i] != '\n' && text[i] != ']') {
                if (text[i] == '"' || text[i] == '\'') {
                    skip_string(text[i]);
                    continue;
                }
                if (text[i] == '.') ++dots;
                ++i;
            }
            // `[a.b]` has one dot and gives 2; `[[a.b]]` gives 3, because its keys belong to an
            // element of the array.
            header = dots + 1 + int(array);
            if (header > limit) return line;
            while (i < n && text[i] != '\n') ++i;
            continue;
        }
        at_line_start = false;
        if (in_key) {
            if (c == '.') {
                ++key_dots;
                // Checked at the dot and again at '=', so a long dotted key is refused as soon as
                // it goes too deep. With a limit of 3 under `[a.b]`, `c = 1` passes at 3 and `c.d
                // = 1` stops at its dot with 4.
                if (here() + key_dots + 1 > limit) return line;
            } else if (c == '=') {
                in_key = false;
                if (here() + key_dots + 1 > limit) return line;
            }
            ++i;
            continue;
        }
        if (c == '[' || c == '{') {
            int d = value_depth();
            // The contents sit one below the bracket's own value, so room for them is required
            // even if the brackets are empty. With a limit of 4, `x = [[[1]]]` passes: the lists
            // are at 1, 2 and 3 and the number at 4. Testing before the push is also what bounds
            // the stack.
            if (d + 1 > limit) return line;
            open.push_back({c, d});
            // An inline table begins with a key, a list with a value.
            in_key = c == '{';
            key_dots = 0;
        } else if (c == ']' || c == '}') {
            // A closing bracket with no partner is ignored here and left for the parser to report.
            if (!open.empty()) open.pop_back();
            in_key = false;
        } else if (c == ',' && !open.empty() && open.back().kind == '{') {
            in_key = true;
            key_dots = 0;
        }
        ++i;
    }
    return 0;
}

bool parse_toml(std::string_view text, const std::string& path, int max_depth, toml::table& out,
                std::string& error) {
    if (int line = toml_too_deep_at(text, max_depth)) {
        error = path + ":" + std::to_string(line) +
                ": expected keys, tables and lists nested at most " + std::to_string(max_depth) +
                " deep";
        return false;
    }
    try {
        // The library throws before the assignment, so a syntax error leaves `out` as it was.
        out = toml::parse(text, std::string_view(path));
    } catch (const toml::parse_error& e) {
        const auto& src = e.source();
        error = path + ":" + std::to_string(src.begin.line) +
                ": syntax error: " + std::string(e.description());
        if (src.begin.column > 0) error += " (column " + std::to_string(src.begin.column) + ")";
        return false;
    }
    return true;
}

void TomlReader::fail(int line, std::string_view field, std::string_view what) {
    // Later problems are dropped, so a caller may go on checking after a failure without losing
    // the first message.
    if (failed()) return;
    error_ = path_;
    if (line > 0) {
        error_ += ':';
        error_ += std::to_string(line);
    }
    error_ += ": field '";
    error_ += field;
    error_ += "': ";
    error_ += what;
}

void TomlReader::expected(int line, std::string_view field, std::string_view what) {
    fail(line, field, "expected " + std::string(what));
}

std::string TomlReader::join(std::string_view prefix, std::string_view key) {
    return prefix.empty() ? std::string(key) : std::string(prefix) + "." + std::string(key);
}

// Stops at the first unknown key in the table's own order, which is sorted by key and need not be
// the order in the file. The message lists the accepted names.
bool TomlReader::only_keys(const toml::table& t, std::string_view prefix,
                           std::initializer_list<std::string_view> known) {
    for (auto&& [k, v] : t) {
        bool ok = false;
        for (std::string_view n : known) ok = ok || k.str() == n;
        if (ok) continue;
        std::string list;
        for (std::string_view n : known) list += (list.empty() ? "" : ", ") + std::string(n);
        fail(toml_line(k.source()), join(prefix, k.str()), "unknown key; expected one of " + list);
        return false;
    }
    return true;
}

// A node of another type leaves `out` untouched, but an infinity or NaN is stored before false is
// returned, so use `out` only on true.
bool TomlReader::as_number(const toml::node& n, double& out) {
    if (const auto* i = n.as_integer()) {
        out = double(i->get());
        return true;
    }
    if (const auto* f = n.as_floating_point()) {
        out = f->get();
        return std::isfinite(out);
    }
    return false;
}

// A missing key is no error and keeps the value the caller put in `out`, which serves as the
// default. Numbers and strings are refused, not converted.
void TomlReader::boolean(const toml::table& t, std::string_view prefix, std::string_view key,
                         bool& out) {
    const toml::node* n = t.get(key);
    if (!n) return;
    const auto* v = n->as_boolean();
    if (!v) return expected(toml_line(n->source()), join(prefix, key), "true or false");
    out = v->get();
}

}  // namespace skv
