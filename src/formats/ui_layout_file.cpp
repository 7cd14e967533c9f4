/*
 * Turns the TOML text of a screen into a UiLayout, or into one message saying why it was refused.
 * The text becomes a TOML tree first; one Reader then walks its sections in a fixed order: canvas,
 * palette, fonts, elements. The order matters because elements are checked against the canvas name
 * and look up colours and fonts by name. An absent optional key leaves the value already in the
 * layout. Errors are recorded in the reader, not thrown, so a half-filled layout can exist until
 * the final failed() test drops it.
 */
#include "formats/ui_layout_file.hpp"

#include <toml++/toml.h>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "art/ui_sprites.hpp"
#include "formats/text_file.hpp"
#include "formats/toml_reader.hpp"

namespace skv {

namespace {

// Deepest nesting of keys, tables and lists that a layout needs; deeper documents are
// refused before the TOML parser walks them.
constexpr int kMaxNesting = 12;

// Compares character codes directly, so the locale plays no part and a negative char is simply not
// a digit.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Two corners as fractions from 0 to 1, with y growing upward, so top is 1. Where min and max
// agree on an axis the anchor is a point there; where they differ the element stretches along it.
struct Anchor {
    std::string_view name;
    Vec2 min, max;
};
// Serves both the lookup in placement() and the list in its error message, so a new row needs no
// other change.
constexpr Anchor kAnchors[] = {
    {"top_left", {0, 1}, {0, 1}},           {"top", {0.5f, 1}, {0.5f, 1}},
    {"top_right", {1, 1}, {1, 1}},          {"left", {0, 0.5f}, {0, 0.5f}},
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}}, {"right", {1, 0.5f}, {1, 0.5f}},
    {"bottom_left", {0, 0}, {0, 0}},        {"bottom", {0.5f, 0}, {0.5f, 0}},
    {"bottom_right", {1, 0}, {1, 0}},       {"stretch", {0, 0}, {1, 1}},
    {"top_stretch", {0, 1}, {1, 1}},        {"bottom_stretch", {0, 0}, {1, 0}},
};

std::string anchor_names() {
    std::string s;
    for (const Anchor& a : kAnchors) s += (s.empty() ? "" : ", ") + std::string(a.name);
    return s;
}

// Accepts 1 to 64 ASCII letters, digits and underscores, with no leading digit: "lap_2" passes,
// "2nd_lap" and "lap-2" do not. The empty test must come before s[0], which is undefined on an
// empty string_view.
bool is_identifier(std::string_view s) {
    if (s.empty() || s.size() > 64 || is_digit(s[0])) return false;
    for (char c : s)
        if (!(is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'))
            return false;
    return true;
}

// The fields of this file's sections.
class Reader : public TomlReader {
  public:
    using TomlReader::TomlReader;

    // An absent key is no error and leaves `out` alone, so callers put the default or inherited
    // value there first. Both limits are included, and a refused value also leaves `out` as it
    // was.
    void number(const toml::table& t, std::string_view prefix, std::string_view key, double lo,
                double hi, float& out) {
        const toml::node* n = t.get(key);
        if (!n) return;
        double v = 0;
        if (!as_number(*n, v) || v < lo || v > hi)
            return expected(
                toml_line(n->source()), join(prefix, key),
                "a number from " + toml_number_text(lo) + " to " + toml_number_text(hi));
        out = float(v);
    }

    void integer(const toml::table& t, std::string_view prefix, std::string_view key, int lo,
                 int hi, int& out) {
        const toml::node* n = t.get(key);
        if (!n) return;
        const auto* v = n->as_integer();
        // The range is tested on the 64-bit TOML value before narrowing, so a huge number cannot
        // wrap into range. as_integer() gives null for a float: 3 is accepted, 3.0 is refused.
        if (!v || v->get() < lo || v->get() > hi)
            return expected(toml_line(n->source()), join(prefix, key),
                            "an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
        out = int(v->get());
    }

    // A text without control characters (new lines allowed when `lines`).
    bool text(const toml::node& n, std::string_view field, size_t min_len, size_t max_len,
              bool lines, std::string& out) {
        const auto* v = n.as_string();
        bool ok = v && v->get().size() >= min_len && v->get().size() <= max_len;
        // As unsigned char, the bytes of multi-byte UTF-8 characters are 0x80 and up and pass; as
        // signed values they would be negative and fail the 0x20 test. A tab is refused even with
        // `lines`.
        if (ok)
            for (unsigned char c : v->get())
                ok = ok && ((c >= 0x20 && c != 0x7f) || (lines && c == '\n'));
        if (!ok) {
            expected(toml_line(n.source()), field,
                     "a text of " + std::to_string(min_len) + " to " + std::to_string(max_len) +
                         " characters, without control characters");
            return false;
        }
        out = v->get();
        return true;
    }

    // A pair of numbers [x, y], each from lo to hi; false when absent or wrong.
    bool pair(const toml::table& t, std::string_view prefix, std::string_view key, double lo,
              double hi, Vec2& out) {
        const toml::node* n = t.get(key);
        if (!n) return false;
        const toml::array* a = n->as_array();
        double x = 0, y = 0;
        // The size test must precede the indexing. Both numbers go to locals first, so one wrong
        // entry cannot leave `out` half changed.
        if (!a || a->size() != 2 || !as_number((*a)[0], x) || !as_number((*a)[1], y) || x < lo ||
            x > hi || y < lo || y > hi) {
            expected(
                toml_line(n->source()), join(prefix, key),
                "a list of 2 numbers from " + toml_number_text(lo) + " to " + toml_number_text(hi));
            return false;
        }
        out = {float(x), float(y)};
        return true;
    }

    static int hex(char c) {
        if (is_digit(c)) return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // A literal colour: "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] from 0 to 1.
    static bool literal_color(const toml::node& n, Color& out) {
        if (const auto* s = n.as_string()) {
            const std::string& v = s->get();
            if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return false;
            float ch[4] = {1, 1, 1, 1};
            // Digit pair k sits at 2k+1 and 2k+2, after the '#'. Seven characters give k = 0 to 2
            // and leave alpha at 1; nine add k = 3 for alpha. "#ff8000" becomes 255/255 = 1,
            // 128/255 = about 0.502, and 0.
            for (size_t k = 0; k * 2 + 1 < v.size(); ++k) {
                int hi = hex(v[k * 2 + 1]), lo = hex(v[k * 2 + 2]);
                if (hi < 0 || lo < 0) return false;
                ch[k] = float(hi * 16 + lo) / 255.0f;
            }
            out = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
        const toml::array* a = n.as_array();
        if (!a || a->size() < 3 || a->size() > 4) return false;
        float ch[4] = {1, 1, 1, 1};
        for (size_t k = 0; k < a->size(); ++k) {
            double v = 0;
            if (!as_number((*a)[k], v) || v < 0 || v > 1) return false;
            ch[k] = float(v);
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }

    std::string palette_list() const {
        std::string s;
        for (const auto& [name, c] : palette_) s += (s.empty() ? "" : ", ") + name;
        return s.empty() ? "none defined" : s;
    }

    // A string that does not begin with '#' is taken as a palette name, anything else as a
    // literal. The two cannot collide, because palette() admits only identifiers as names. A
    // mistyped name thus gets the shorter message that lists the palette.
    void color(const toml::table& t, std::string_view prefix, std::string_view key, Color& out) {
        const toml::node* n = t.get(key);
        if (!n) return;
        if (const auto* s = n->as_string(); s && !s->get().empty() && s->get()[0] != '#') {
            for (const auto& [name, c] : palette_)
                if (name == s->get()) {
                    out = c;
                    return;
                }
            return expected(toml_line(n->source()), join(prefix, key),
                            "a colour of the palette (" + palette_list() + ")");
        }
        if (!literal_color(*n, out))
            expected(toml_line(n->source()), join(prefix, key),
                     "a colour of the palette (" + palette_list() +
                         "), \"#rrggbb\", \"#rrggbbaa\" or a list of 3 or 4 numbers from 0 to 1");
    }

    // Null means either an absent table, which is allowed, or a value of another type, which has
    // been reported by then; callers simply return in both cases.
    const toml::table* section(const toml::table& root, std::string_view key) {
        const toml::node* n = root.get(key);
        if (!n) return nullptr;
        const toml::table* t = n->as_table();
        if (!t) expected(toml_line(n->source()), key, "a table ([" + std::string(key) + "])");
        return t;
    }

    void canvas(const toml::table& root, UiLayout& layout) {
        const toml::table* t = section(root, "canvas");
        if (!t || !only_keys(*t, "canvas", {"name", "reference", "match", "sort_order"})) return;
        if (const toml::node* n = t->get("name"))
            text(*n, "canvas.name", 1, 64, false, layout.canvas_name);
        pair(*t, "canvas", "reference", 1, 10000, layout.reference_resolution);
        number(*t, "canvas", "match", 0, 1, layout.match_width_or_height);
        integer(*t, "canvas", "sort_order", -1000, 1000, layout.sort_order);
    }

    void palette(const toml::table& root) {
        const toml::table* t = section(root, "palette");
        if (!t) return;
        for (auto&& [k, v] : *t) {
            if (failed()) return;
            std::string field = join("palette", k.str());
            if (!is_identifier(k.str()))
                return expected(toml_line(k.source()), field,
                                "a colour name of letters, digits and _ (at most 64)");
            Color c;
            // Entries must be literals: literal_color() does no palette lookup, so one palette
            // colour cannot refer to another.
            if (!literal_color(v, c))
                return expected(
                    toml_line(v.source()), field,
                    "\"#rrggbb\", \"#rrggbbaa\" or a list of 3 or 4 numbers from 0 to 1");
            // TOML allows a key once per table, so names are unique here and color() can stop at
            // the first match.
            palette_.emplace_back(std::string(k.str()), c);
        }
    }

    void fonts(const toml::table& root, std::vector<UiFont>& out) {
        const toml::table* t = section(root, "fonts");
        if (!t) return;
        for (auto&& [k, v] : *t) {
            if (failed()) return;
            std::string field = join("fonts", k.str());
            if (!is_identifier(k.str()))
                return expected(toml_line(k.source()), field,
                                "a font name of letters, digits and _ (at most 64)");
            const toml::table* f = v.as_table();
            if (!f)
                return expected(toml_line(v.source()), field,
                                "a font such as { size = 22, bold = true }");
            if (!only_keys(*f, field, {"size", "bold"})) return;
            UiFont font;
            font.name = std::string(k.str());
            // The size is required although UiFont has a default. number() passes over an absent
            // key in silence, so this has to be tested separately; bold may be left out and is
            // then false.
            if (!f->get("size"))
                return fail(toml_line(v.source()), field + ".size",
                            "missing; expected a number from 1 to 400");
            number(*f, field, "size", 1, 400, font.size);
            boolean(*f, field, "bold", font.bold);
            out.push_back(std::move(font));
        }
    }

    // Anchors, pivot, position and size over `p`; a point anchor also moves the pivot there.
    void placement(const toml::table& t, const std::string& prefix, UiPlacement& p) {
        // `p` arrives filled, with defaults for an element or with the element's own placement for
        // its portrait variant, so a key left out keeps what was there.
        const toml::node* anchor = t.get("anchor");
        bool has_min = t.contains("anchor_min"), has_max = t.contains("anchor_max");
        if (anchor && (has_min || has_max))
            return fail(toml_line(anchor->source()), join(prefix, "anchor"),
                        "expected either anchor or anchor_min and anchor_max, not both");
        if (has_min != has_max)
            return fail(toml_line(t.source()), join(prefix, has_min ? "anchor_max" : "anchor_min"),
                        "missing; anchor_min and anchor_max come together");
        bool stretched = false;
        if (anchor) {
            Vec2 point;
            if (const auto* s = anchor->as_string()) {
                const Anchor* found = nullptr;
                for (const Anchor& a : kAnchors)
                    if (a.name == s->get()) found = &a;
                if (!found)
                    return expected(
                        toml_line(anchor->source()), join(prefix, "anchor"),
                        "one of " + anchor_names() + ", or a list of 2 numbers from 0 to 1");
                // A stretched axis pivots in its middle and adds nothing to the span.
                bool sx = found->min.x != found->max.x, sy = found->min.y != found->max.y;
                // For "top_stretch", min {0, 1} and max {1, 1} make sx true and sy false: the
                // pivot becomes {0.5, 1}, size.x is cleared and size.y stays. Without the
                // clearing, a portrait variant would add the width it inherited to the span.
                p.anchor_min = found->min;
                p.anchor_max = found->max;
                p.pivot = {sx ? 0.5f : found->min.x, sy ? 0.5f : found->min.y};
                if (sx) p.size.x = 0;
                if (sy) p.size.y = 0;
                stretched = sx || sy;
            } else if (pair(t, prefix, "anchor", 0, 1, point)) {
                p.anchor_min = p.anchor_max = p.pivot = point;
            } else {
                // The key is present, so pair() has failed on a wrong value and already reported
                // it.
                return;
            }
        } else if (has_min) {
            if (!pair(t, prefix, "anchor_min", 0, 1, p.anchor_min) ||
                !pair(t, prefix, "anchor_max", 0, 1, p.anchor_max))
                return;
            if (p.anchor_min.x > p.anchor_max.x || p.anchor_min.y > p.anchor_max.y)
                return expected(toml_line(t.get("anchor_max")->source()),
                                join(prefix, "anchor_max"),
                                "a corner above and right of anchor_min");
            // Equal corners are accepted and count as a point. Unlike `anchor`, this form leaves
            // the pivot alone.
            stretched = !(p.anchor_min == p.anchor_max);
        }
        // Read after the anchors so that explicit keys win over the pivot and cleared size set by
        // a named anchor: "center" with `pivot = [0, 0]` ends with the pivot at {0, 0}.
        pair(t, prefix, "pivot", 0, 1, p.pivot);
        pair(t, prefix, "position", -10000, 10000, p.anchored_position);
        // With stretching anchors the size is added to the span between them, so a negative value
        // makes the element smaller than the span. With a point anchor it is the whole extent and
        // may not go below 0.
        pair(t, prefix, "size", stretched ? -10000 : 0, 10000, p.size);
    }

    void image(const toml::table& t, const std::string& prefix, UiImageSpec& img) {
        if (!only_keys(t, prefix, {"color", "sprite", "fill", "fill_amount", "full_screen"}))
            return;
        color(t, prefix, "color", img.color);
        if (const toml::node* n = t.get("sprite")) {
            const auto* s = n->as_string();
            if (!s || !UiSprites::known(s->get())) {
                std::string list;
                for (std::string_view name : UiSprites::names())
                    list += (list.empty() ? "" : ", ") + std::string(name);
                return expected(toml_line(n->source()), join(prefix, "sprite"),
                                "the name of a sprite (" + list + ")");
            }
            img.sprite = s->get();
        }
        if (const toml::node* n = t.get("fill")) {
            static constexpr std::pair<std::string_view, UiImage::Fill> kFills[] = {
                {"none", UiImage::Fill::none},
                {"horizontal", UiImage::Fill::horizontal},
                {"vertical", UiImage::Fill::vertical},
                {"radial", UiImage::Fill::radial}};
            const auto* s = n->as_string();
            bool ok = false;
            // A value that is not a string matches no row, so it gets the same error as an unknown
            // name.
            for (const auto& [name, fill] : kFills)
                if (s && s->get() == name) {
                    img.fill = fill;
                    ok = true;
                }
            if (!ok)
                return expected(toml_line(n->source()), join(prefix, "fill"),
                                "one of none, horizontal, vertical, radial");
        }
        number(t, prefix, "fill_amount", 0, 1, img.fill_amount);
        boolean(t, prefix, "full_screen", img.full_screen);
    }

    void label(const toml::table& t, const std::string& prefix, const std::vector<UiFont>& fonts,
               UiTextSpec& txt) {
        if (!only_keys(t, prefix, {"string", "font", "size", "bold", "color", "align"})) return;
        if (const toml::node* n = t.get("string"))
            if (!text(*n, join(prefix, "string"), 0, 2000, true, txt.string)) return;
        // The font goes first so that the label's own size and bold override it: a bold font of
        // size 22 with `size = 30` in the label gives 30, still bold. Without a font, the
        // UiTextSpec defaults are the starting point.
        if (const toml::node* n = t.get("font")) {
            const auto* s = n->as_string();
            const UiFont* found = nullptr;
            for (const UiFont& f : fonts)
                if (s && f.name == s->get()) found = &f;
            if (!found) {
                std::string list;
                for (const UiFont& f : fonts) list += (list.empty() ? "" : ", ") + f.name;
                return expected(toml_line(n->source()), join(prefix, "font"),
                                "a font of the [fonts] table (" +
                                    (list.empty() ? std::string("none defined") : list) + ")");
            }
            txt.size = found->size;
            txt.bold = found->bold;
        }
        number(t, prefix, "size", 1, 400, txt.size);
        boolean(t, prefix, "bold", txt.bold);
        color(t, prefix, "color", txt.color);
        if (const toml::node* n = t.get("align")) {
            const auto* s = n->as_string();
            // A value that is not a string becomes an empty view, which matches no alignment and
            // ends in the error.
            std::string_view v = s ? std::string_view(s->get()) : std::string_view();
            if (v == "left")
                txt.align = UiText::Align::left;
            else if (v == "center")
                txt.align = UiText::Align::center;
            else if (v == "right")
                txt.align = UiText::Align::right;
            else
                return expected(toml_line(n->source()), join(prefix, "align"),
                                "one of left, center, right");
        }
    }

    void button(const toml::table& t, const std::string& prefix, UiButtonSpec& b) {
        if (!only_keys(t, prefix, {"on_click", "interactable"})) return;
        boolean(t, prefix, "interactable", b.interactable);
        const toml::node* n = t.get("on_click");
        // A button without on_click is valid and has no targets.
        if (!n) return;
        const char* what =
            "a list of targets such as { object = \"Canvas handler\", operation = \"pause\" }";
        const toml::array* a = n->as_array();
        if (!a || a->size() > 16)
            return expected(toml_line(n->source()), join(prefix, "on_click"),
                            std::string(what) + " (at most 16)");
        for (size_t i = 0; i < a->size() && !failed(); ++i) {
            std::string field = join(prefix, "on_click[" + std::to_string(i) + "]");
            const toml::table* e = (*a)[i].as_table();
            if (!e) return expected(toml_line((*a)[i].source()), field, what);
            if (!only_keys(*e, field, {"object", "operation"})) return;
            UiButtonSpec::Target target;
            const toml::node* obj = e->get("object");
            const toml::node* op = e->get("operation");
            // The message names the missing key, or "object" when both are missing.
            if (!obj || !op)
                return fail(toml_line((*a)[i].source()), join(field, obj ? "operation" : "object"),
                            "missing; a target names an object and an operation");
            // The object is free text, since names may hold spaces, while the operation must be an
            // identifier. Whether the object exists is not checked here: it is looked up at the
            // click and may belong to the scene.
            if (!text(*obj, join(field, "object"), 1, 64, false, target.object)) return;
            const auto* s = op->as_string();
            if (!s || !is_identifier(s->get()))
                return expected(toml_line(op->source()), join(field, "operation"),
                                "an operation name of letters, digits and _ (at most 64)");
            target.operation = s->get();
            b.on_click.push_back(std::move(target));
        }
    }

    // Does for a table inside an element what section() does at the root. After a wrong type
    // elements() still reads the element's other parts; its loop test then stops before the next
    // element.
    const toml::table* sub(const toml::table& t, const std::string& prefix, std::string_view key,
                           const char* example) {
        const toml::node* n = t.get(key);
        if (!n) return nullptr;
        const toml::table* s = n->as_table();
        if (!s) expected(toml_line(n->source()), join(prefix, key), example);
        return s;
    }

    void elements(const toml::table& root, const std::vector<UiFont>& fonts, UiLayout& layout) {
        const toml::node* n = root.get("element");
        if (!n) return;
        const toml::array* a = n->as_array();
        // An `[element]` header with single brackets makes a table, not an array, and is refused
        // here too.
        if (!a || a->size() > UiLayoutFile::kMaxElements)
            return expected(toml_line(n->source()), "element",
                            "a list of [[element]] tables (at most " +
                                std::to_string(UiLayoutFile::kMaxElements) + ")");
        // depth[i] is the level of layout.elements[i]. Both vectors grow together at the end of
        // the loop, so a parent's index is valid in either.
        std::vector<int> depth;
        for (size_t i = 0; i < a->size() && !failed(); ++i) {
            std::string field = "element[" + std::to_string(i) + "]";
            const toml::table* t = (*a)[i].as_table();
            int line = toml_line((*a)[i].source());
            if (!t) return expected(line, field, "an [[element]] table");
            UiElement e;
            e.line = line;
            const toml::node* name = t->get("name");
            if (!name) return fail(line, field + ".name", "missing; every element is named");
            if (!text(*name, field + ".name", 1, 64, false, e.name)) return;
            if (e.name.find('/') != std::string::npos)
                return expected(toml_line(name->source()), field + ".name", "a name without /");
            // Names must be unique because parents are found by name. The canvas name is reserved
            // too, as a `parent` of that name would otherwise find the element instead. find() is
            // a linear scan: 2000 elements cost about 2 million comparisons in all.
            if (int other = layout.find(e.name); other >= 0 || e.name == layout.canvas_name)
                return expected(
                    toml_line(name->source()), field + ".name",
                    "a name not used before ('" + e.name + "' is " +
                        (other >= 0
                             ? "on line " + std::to_string(layout.elements[size_t(other)].line)
                             : std::string("the canvas")) +
                        ")");
            // Refers into `e`, so it must not be used once `e` has been moved into the layout.
            const std::string& prefix = e.name;
            if (!only_keys(*t, prefix,
                           {"name", "parent", "active", "anchor", "anchor_min", "anchor_max",
                            "pivot", "position", "size", "portrait", "image", "text", "button"}))
                return;
            // An element directly below the canvas is at level 1, so with kMaxDepth at 24 a chain
            // of 24 is accepted and a 25th level is refused.
            int d = 1;
            if (const toml::node* p = t->get("parent")) {
                const auto* s = p->as_string();
                // find() sees only elements already added, so a parent has to come earlier and
                // neither a cycle nor an element inside itself can arise. The canvas name yields
                // -1, the same as having no `parent` key.
                int parent = s ? layout.find(s->get()) : -1;
                if (parent < 0 && !(s && s->get() == layout.canvas_name))
                    return expected(toml_line(p->source()), prefix + ".parent",
                                    "the name of an element defined above, or the canvas '" +
                                        layout.canvas_name + "'");
                e.parent = parent;
                if (parent >= 0) d = depth[size_t(parent)] + 1;
                if (d > UiLayoutFile::kMaxDepth)
                    return expected(toml_line(p->source()), prefix + ".parent",
                                    "at most " + std::to_string(UiLayoutFile::kMaxDepth) +
                                        " levels of elements below the canvas");
            }
            boolean(*t, prefix, "active", e.active);
            placement(*t, prefix, e.place);
            if (const toml::table* p =
                    sub(*t, prefix, "portrait",
                        "a table such as { anchor = \"top\", size = [300, 60] }")) {
                std::string pp = prefix + ".portrait";
                if (!only_keys(*p, pp,
                               {"anchor", "anchor_min", "anchor_max", "pivot", "position", "size"}))
                    return;
                // Copied after placement() has filled e.place, so a portrait table with just `size
                // = [300, 60]` keeps the element's anchors, pivot and position.
                UiPlacement portrait = e.place;
                placement(*p, pp, portrait);
                e.portrait = portrait;
            }
            if (const toml::table* img =
                    sub(*t, prefix, "image", "a table such as { color = \"panel\" }")) {
                // The table's presence alone sets the optional: an empty `image = {}` still gives
                // a plain white rectangle.
                e.image.emplace();
                image(*img, prefix + ".image", *e.image);
            }
            if (const toml::table* txt =
                    sub(*t, prefix, "text",
                        "a table such as { string = \"LAP\", font = \"caption\" }")) {
                e.text.emplace();
                label(*txt, prefix + ".text", fonts, *e.text);
            }
            if (const toml::table* b = sub(*t, prefix, "button",
                                           "a table such as { on_click = [{ object = \"Canvas "
                                           "handler\", operation = \"pause\" }] }")) {
                e.button.emplace();
                button(*b, prefix + ".button", *e.button);
            }
            // Also reached when a part above recorded an error; the loop then ends and the layout
            // is never handed out.
            depth.push_back(d);
            layout.elements.push_back(std::move(e));
        }
    }

  private:
    // Filled by palette() and read by color(). Nothing clears it, so each document needs a Reader
    // of its own.
    std::vector<std::pair<std::string, Color>> palette_;
};

// Leaves the layout null, which is what makes ok() false.
UiLayoutLoad failure(std::string message) {
    UiLayoutLoad r;
    r.error = std::move(message);
    return r;
}

UiLayoutLoad parse_document(std::string_view text, const std::string& path) {
    toml::table root;
    std::string error;
    if (!parse_toml(text, path, kMaxNesting, root, error)) return failure(error);
    Reader rd(path);
    auto layout = std::make_shared<UiLayout>();
    layout->path = path;
    std::vector<UiFont> fonts;
    // These calls are not tested one by one, so a later section may run after an earlier one
    // failed. That does no harm to the result, since an error in any of them shows in failed()
    // below.
    rd.only_keys(root, "", {"canvas", "palette", "fonts", "element"});
    rd.canvas(root, *layout);
    rd.palette(root);
    rd.fonts(root, fonts);
    rd.elements(root, fonts, *layout);
    if (rd.failed()) return failure(rd.error());
    UiLayoutLoad ok;
    ok.layout = std::move(layout);
    return ok;
}

}  // namespace

// Turns an exception, such as running out of memory while the layout is built, into an ordinary
// failure, so callers need only test ok(). The second handler covers types not derived from
// std::exception.
UiLayoutLoad UiLayoutFile::parse(std::string_view text, const std::string& path) {
    try {
        return parse_document(text, path);
    } catch (const std::exception& e) {
        return failure(path + ": cannot be read: " + e.what());
    } catch (...) {
        return failure(path + ": cannot be read");
    }
}

// A read error is passed on as it stands; parse() gets the same path for its own messages.
UiLayoutLoad UiLayoutFile::load(const std::string& path) {
    std::string text, error;
    if (!TextFile::read(path, kMaxFileBytes, text, error)) return failure(error);
    return parse(text, path);
}

}  // namespace skv
