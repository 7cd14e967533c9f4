/*
 * Builds the ad settings from TOML text by laying the keys it finds over a set of base values.
 * load reads a file and hands its text to parse, which copies the base, parses the TOML and lets
 * Reader check and store one field after another. Reader writes straight into that copy and stops
 * at a problem, so settings that come back with an error may be partly changed. load_layered runs
 * this for the content directory and then the data directory, and takes over a layer's result only
 * when it has no error.
 */
#include "formats/ads_settings_file.hpp"

#include <filesystem>

#include "formats/text_file.hpp"
#include "formats/toml_reader.hpp"

namespace skv {

namespace {

class Reader : public TomlReader {
  public:
    using TomlReader::TomlReader;

    // An absent key leaves out as it is, which is how a value of the base shows through. The range
    // is checked in double, both ends included, before narrowing to float: with the limits 0 and
    // 1, a fill_rate of 1 passes, while 1.5 is refused and out keeps its old value.
    void number(const toml::table& t, std::string_view key, float lo, float hi, float& out) {
        const toml::node* n = t.get(key);
        if (!n) return;
        double v = 0;
        if (!as_number(*n, v) || v < lo || v > hi)
            return expected(
                toml_line(n->source()), join("network", key),
                "a number from " + toml_number_text(lo) + " to " + toml_number_text(hi));
        out = float(v);
    }

    void network(const toml::table& t, AdsSettings& s) {
        if (!only_keys(t, "network",
                       {"load_seconds", "fill_rate", "failure_rate", "interstitial_close_seconds",
                        "rewarded_seconds", "seed"}))
            return;
        number(t, "load_seconds", 0, 600, s.load_seconds);
        // Each read waits on failed(), so after a bad load_seconds the later keys are neither
        // checked nor stored.
        if (!failed()) number(t, "fill_rate", 0, 1, s.fill_rate);
        if (!failed()) number(t, "failure_rate", 0, 1, s.failure_rate);
        if (!failed()) number(t, "interstitial_close_seconds", 0, 60, s.interstitial_close_seconds);
        if (!failed()) number(t, "rewarded_seconds", 1, 120, s.rewarded_seconds);
        if (failed()) return;
        if (const toml::node* n = t.get("seed")) {
            // as_integer gives null for a float such as 7.0. The sign is tested before the cast,
            // since -1 would become 18446744073709551615 as a uint64_t.
            const auto* i = n->as_integer();
            if (!i || i->get() < 0)
                return expected(toml_line(n->source()), "network.seed",
                                "a whole number of 0 or more");
            s.seed = uint64_t(i->get());
        }
    }

    // One list of named settings; `get` reads a value of the list's kind.
    template <class T, class Get>
    void named(const toml::node& list, std::string_view key, const char* kind,
               std::vector<AdRemoteValues::Named<T>>& out, Get get) {
        const toml::array* a = list.as_array();
        if (!a || !a->is_array_of_tables())
            return expected(toml_line(list.source()), key,
                            std::string("a list of [[") + std::string(key) + "]] tables");
        if (a->size() > AdsSettingsFile::kMaxNamed)
            return expected(toml_line(list.source()), key,
                            "at most " + std::to_string(AdsSettingsFile::kMaxNamed) + " settings");
        // Clearing waits until the list as a whole has passed, and it drops the base's entries:
        // two of them and a file with one table leave one. A list the file does not mention never
        // gets here, so its base entries stay.
        out.clear();
        for (size_t i = 0; i < a->size() && !failed(); ++i) {
            const toml::table& t = *(*a)[i].as_table();
            // Positions count from 0 here, so the first [[float]] table is reported as float[0].
            std::string prefix = std::string(key) + "[" + std::to_string(i) + "]";
            if (!only_keys(t, prefix, {"name", "value", "default"})) return;
            AdRemoteValues::Named<T> v;
            const toml::node* n = t.get("name");
            // s is null both for an absent name and for one that is not a text, so one test covers
            // both. Without a name node the table's line is reported.
            const auto* s = n ? n->as_string() : nullptr;
            if (!s || s->get().empty() || s->get().size() > 64)
                return expected(toml_line(n ? n->source() : t.source()), join(prefix, "name"),
                                "a name of 1 to 64 characters");
            v.name = s->get();
            // Both fields are required and go through the same get, so value and default obey the
            // same limits. A problem returns before push_back, so a half-filled entry never
            // reaches out.
            for (auto [field, target] :
                 {std::pair{"value", &v.value}, std::pair{"default", &v.default_value}}) {
                const toml::node* f = t.get(field);
                if (!f)
                    return fail(toml_line(t.source()), join(prefix, field),
                                std::string("missing; expected ") + kind);
                if (!get(*f, *target))
                    return expected(toml_line(f->source()), join(prefix, field), kind);
            }
            out.push_back(std::move(v));
        }
    }

    // Sections are read in a fixed order (network, boolean, float, string), whatever their order
    // in the file, and a problem in one keeps the later ones from being read.
    void read(const toml::table& root, AdsSettings& s) {
        if (!only_keys(root, "", {"network", "boolean", "float", "string"})) return;
        if (const toml::node* n = root.get("network")) {
            const toml::table* t = n->as_table();
            if (!t) return expected(toml_line(n->source()), "network", "a [network] table");
            network(*t, s);
        }
        if (failed()) return;
        if (const toml::node* n = root.get("boolean"))
            named<bool>(*n, "boolean", "true or false", s.named.booleans,
                        [](const toml::node& f, bool& o) {
                            // Nothing is converted: a 0, a 1 or the text "true" gives null here
                            // and is refused.
                            const auto* b = f.as_boolean();
                            if (b) o = b->get();
                            return b != nullptr;
                        });
        if (failed()) return;
        if (const toml::node* n = root.get("float"))
            named<float>(*n, "float", "a number", s.named.floats,
                         [](const toml::node& f, float& o) {
                             double v = 0;
                             if (!as_number(f, v) || v < -1e9 || v > 1e9) return false;
                             o = float(v);
                             return true;
                         });
        if (failed()) return;
        if (const toml::node* n = root.get("string"))
            named<std::string>(*n, "string", "a text of at most 256 characters", s.named.strings,
                               [](const toml::node& f, std::string& o) {
                                   const auto* t = f.as_string();
                                   if (!t || t->get().size() > 256) return false;
                                   o = t->get();
                                   return true;
                               });
    }
};

}  // namespace

AdsSettingsLoad AdsSettingsFile::parse(std::string_view text, const std::string& path,
                                       const AdsSettings& base) {
    AdsSettingsLoad r;
    // The base goes in first, so a text that does not parse still returns usable settings beside
    // the error.
    r.settings = base;
    toml::table root;
    if (!parse_toml(text, path, 8, root, r.error)) return r;
    Reader reader(path);
    reader.read(root, r.settings);
    r.error = reader.error();
    return r;
}

AdsSettingsLoad AdsSettingsFile::load(const std::string& path, const AdsSettings& base) {
    AdsSettingsLoad r;
    r.settings = base;
    std::string text;
    if (!TextFile::read(path, kMaxFileBytes, text, r.error)) return r;
    return parse(text, path, base);
}

AdsSettings AdsSettingsFile::load_layered(const std::string& content_dir,
                                          const std::string& data_dir, std::string& problems) {
    AdsSettings kept;
    // kept is both the base of the next layer and the result so far. If the content sets fill_rate
    // = 0.5 and the data file sets just seed = 3, the result has both; if the data file also held
    // fill_rate = 2, none of its keys would count, not even the seed.
    auto layer = [&](const std::string& path) {
        AdsSettingsLoad r = load(path, kept);
        if (r.ok()) {
            kept = r.settings;
        } else {
            if (!problems.empty()) problems += "\n";
            problems += r.error + "; the ad settings read before stay";
        }
    };
    layer(content_dir + "/" + file_name);
    if (!data_dir.empty()) {
        std::string own = data_dir + "/" + file_name;
        std::error_code ec;
        // The error_code form does not throw. A missing file fails both tests below and is passed
        // over without a message; a link is judged by what it points to.
        const auto st = std::filesystem::status(own, ec);
        // A pipe or a device there would hold the start up: only a regular file is opened.
        if (std::filesystem::is_regular_file(st)) {
            layer(own);
        } else if (std::filesystem::exists(st)) {
            // The separator goes in only when there is text already, including text the caller
            // passed in.
            if (!problems.empty()) problems += "\n";
            problems += own +
                        ": expected a regular file; it is not read, the ad settings read "
                        "before stay";
        }
    }
    return kept;
}

}  // namespace skv
