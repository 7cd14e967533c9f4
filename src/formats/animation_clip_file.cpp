/*
 * Turns the TOML text of an animation clip file into checked clips. parse walks the document from
 * the top: Reader::clip reads one [[clip]] table and calls track for its tracks, which reads the
 * keys and has key_value check each value against the shape and range of the track's property.
 * Problems are recorded in the reader, and the steps ask failed() before they go on, because later
 * ones rely on what earlier ones read. A single problem discards the whole file: failure returns a
 * result with the message and none of the clips read so far.
 */
#include "formats/animation_clip_file.hpp"

#include <toml++/toml.h>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "common/animation.hpp"
#include "formats/text_file.hpp"
#include "formats/toml_reader.hpp"

namespace skv {

namespace {

// Deepest nesting of keys, tables and lists that a clip file needs.
constexpr int kMaxNesting = 8;

// Positions in messages count from 1: prefix "clip[1]", key "track" and i = 1 give
// "clip[1].track[2]", and an empty prefix with "clip" and 0 gives "clip[1]".
std::string indexed(std::string_view prefix, std::string_view key, size_t i) {
    std::string s =
        prefix.empty() ? std::string(key) : std::string(prefix) + "." + std::string(key);
    return s + "[" + std::to_string(i + 1) + "]";
}

// Allowed range of each value of a property.
struct Range {
    double lo, hi;
};
// One range serves all numbers of a value, so each component of a position has the same limits.
// key_value checks with it and value_what prints it, so a change here changes the messages too.
Range range_of(TrackProperty p) {
    switch (p) {
        case TrackProperty::rotation:
            return {-3600, 3600};
        case TrackProperty::scale:
            return {-1000, 1000};
        case TrackProperty::color:
        case TrackProperty::ui_alpha:
        case TrackProperty::active:
            return {0, 1};
        case TrackProperty::position:
        case TrackProperty::ui_position:
            return {-100000, 100000};
    }
    // Reached for a value that is none of the cases above; the range then admits nothing but 0.
    return {0, 0};
}

// The fields of this file's sections.
class Reader : public TomlReader {
  public:
    using TomlReader::TomlReader;

    // A text without control characters; `path_like` also refuses empty names between '/'.
    bool text(const toml::table& t, std::string_view prefix, std::string_view key, size_t min_len,
              size_t max_len, bool required, std::string& out, bool path_like = false) {
        std::string field = join(prefix, key);
        std::string what = "a text of " + std::to_string(min_len) + " to " +
                           std::to_string(max_len) + " characters, without control characters";
        if (path_like) what += ", of object names separated by '/'";
        const toml::node* n = t.get(key);
        if (!n) {
            // A missing key has no node of its own, so the line of the enclosing table is
            // reported. An optional key that is absent returns false without an error.
            if (required) fail(toml_line(t.source()), field, "missing; expected " + what);
            return false;
        }
        const auto* v = n->as_string();
        bool ok = v && v->get().size() >= min_len && v->get().size() <= max_len;
        // The bytes are read as unsigned because a plain char may be signed: the UTF-8 bytes from
        // 0x80 up would then be negative and fail c >= 0x20.
        if (ok)
            for (unsigned char c : v->get()) ok = ok && c >= 0x20 && c != 0x7f;
        // An empty path skips this test, and min_len decides whether it is allowed. "arm/hand"
        // passes; "/arm", "arm/" and "arm//hand" are refused.
        if (ok && path_like && !v->get().empty()) {
            const std::string& s = v->get();
            ok = s.front() != '/' && s.back() != '/' && s.find("//") == std::string::npos;
        }
        if (!ok) {
            expected(toml_line(n->source()), field, what);
            return false;
        }
        out = v->get();
        return true;
    }

    // Reads a text and lets `from` translate it into the enum value. An optional key that is
    // absent leaves out untouched, so the caller must set the default before the call, as track
    // and clip do for ease and wrap.
    template <class E>
    void choice(const toml::table& t, std::string_view prefix, std::string_view key,
                std::string_view options, bool (*from)(std::string_view, E&), bool required,
                E& out) {
        std::string field = join(prefix, key);
        const toml::node* n = t.get(key);
        if (!n) {
            if (required)
                fail(toml_line(t.source()), field,
                     "missing; expected one of " + std::string(options));
            return;
        }
        const auto* v = n->as_string();
        if (!v || !from(v->get(), out))
            expected(toml_line(n->source()), field, "one of " + std::string(options));
    }

    // Null has two meanings: a recorded error, or, when min_n is 0, an absent key that is allowed.
    // Callers tell them apart with failed().
    const toml::array* array(const toml::table& t, std::string_view prefix, std::string_view key,
                             size_t min_n, size_t max_n, std::string_view of_what) {
        std::string field = join(prefix, key);
        std::string what = "a list of " + std::to_string(min_n) + " to " + std::to_string(max_n) +
                           " " + std::string(of_what);
        const toml::node* n = t.get(key);
        if (!n) {
            if (min_n > 0) fail(toml_line(t.source()), field, "missing; expected " + what);
            return nullptr;
        }
        const toml::array* a = n->as_array();
        if (!a || a->size() < min_n || a->size() > max_n) {
            expected(toml_line(n->source()), field, what);
            return nullptr;
        }
        return a;
    }

    // The property decides the shape: a boolean for active, a bare number for a property of one
    // value, otherwise a list of exactly value_count(p) numbers. `line` is the key's line and is
    // used when v is missing, since there is no node to ask.
    void key_value(const toml::node* n, int line, const std::string& field, TrackProperty p,
                   TrackValue& out) {
        Range r = range_of(p);
        if (!n) return fail(line, field, "missing; expected " + value_what(p));
        if (p == TrackProperty::active) {
            const auto* b = n->as_boolean();
            if (!b) return expected(toml_line(n->source()), field, value_what(p));
            // The flag is stored as a number, so that all properties share one TrackValue.
            out[0] = b->get() ? 1.0f : 0.0f;
            return;
        }
        int count = value_count(p);
        double v = 0;
        if (count == 1) {
            // Written as a negated "inside the range", this also refuses a NaN, for which both
            // comparisons are false.
            if (!as_number(*n, v) || !(v >= r.lo && v <= r.hi))
                return expected(toml_line(n->source()), field, value_what(p));
            out[0] = float(v);
            return;
        }
        const toml::array* a = n->as_array();
        if (!a || a->size() != size_t(count))
            return expected(toml_line(n->source()), field, value_what(p));
        for (size_t i = 0; i < a->size(); ++i) {
            if (!as_number((*a)[i], v) || !(v >= r.lo && v <= r.hi))
                return expected(toml_line(n->source()), field, value_what(p));
            out[i] = float(v);
        }
    }

    // Describes what key_value accepts and has to follow the same three shapes, or a message would
    // ask for something that is then refused.
    static std::string value_what(TrackProperty p) {
        if (p == TrackProperty::active) return "true or false";
        Range r = range_of(p);
        std::string range = "from " + toml_number_text(r.lo) + " to " + toml_number_text(r.hi);
        int n = value_count(p);
        if (n == 1) return "a number " + range;
        return "a list of " + std::to_string(n) + " numbers " + range;
    }

    // The property has to be read before the keys, because it decides how each key's v is checked.
    // The track's ease also comes first, as the default for its keys.
    void track(const toml::table& t, const std::string& prefix, AnimationTrack& out) {
        if (!only_keys(t, prefix, {"path", "property", "ease", "keys"})) return;
        text(t, prefix, "path", 0, 200, true, out.path, true);
        choice(t, prefix, "property",
               "position, rotation, scale, active, color, ui_alpha, ui_position",
               &property_from_name, true, out.property);
        KeyEase ease = KeyEase::linear;
        choice(t, prefix, "ease", "linear, smooth, step", &ease_from_name, false, ease);
        // Only an ease that is written in the file is checked: the linear default of a track
        // without one is no error. failed() comes before the comparison because ease is not
        // meaningful after a bad text.
        if (out.property == TrackProperty::active && t.get("ease") && !failed() &&
            ease != KeyEase::step)
            expected(toml_line(t.get("ease")->source()), join(prefix, "ease"),
                     "step (an active flag does not blend)");
        const toml::array* keys = array(t, prefix, "keys", 1, AnimationClipFile::kMaxKeys,
                                        "keys ({ t = seconds, v = value })");
        if (!keys || failed()) return;
        out.keys.reserve(keys->size());
        for (size_t i = 0; i < keys->size() && !failed(); ++i) {
            std::string kp = indexed(prefix, "keys", i);
            const toml::node& e = (*keys)[i];
            int line = toml_line(e.source());
            const toml::table* k = e.as_table();
            if (!k) return expected(line, kp, "a key { t = seconds, v = value }");
            if (!only_keys(*k, kp, {"t", "v", "ease"})) return;
            AnimationKey key;
            // The track's ease is set first and the key's own ease, read further down, replaces
            // it. In a smooth track, a key with ease = "step" is step and its neighbours stay
            // smooth.
            key.ease = ease;
            double tv = 0;
            const toml::node* tn = k->get("t");
            std::string tf = join(kp, "t");
            std::string twhat = "a time from 0 to " + toml_number_text(AnimationClipFile::kMaxTime);
            if (!tn) return fail(line, tf, "missing; expected " + twhat);
            if (!as_number(*tn, tv) || !(tv >= 0 && tv <= AnimationClipFile::kMaxTime))
                return expected(toml_line(tn->source()), tf, twhat + " seconds");
            key.time = float(tv);
            // Times must rise strictly, so 0, 0.5, 0.5 fails at the third key. The comparison uses
            // the stored floats: 1.0 and 1.00000001 differ in the file but round to the same
            // float, and the second is refused.
            if (!out.keys.empty() && !(key.time > out.keys.back().time))
                return expected(toml_line(tn->source()), tf,
                                "a time after the previous key's (" +
                                    toml_number_text(out.keys.back().time) + ")");
            key_value(k->get("v"), line, join(kp, "v"), out.property, key.value);
            choice(*k, kp, "ease", "linear, smooth, step", &ease_from_name, false, key.ease);
            if (out.property == TrackProperty::active && k->get("ease") && !failed() &&
                key.ease != KeyEase::step)
                expected(toml_line(k->get("ease")->source()), join(kp, "ease"),
                         "step (an active flag does not blend)");
            // A key with a bad value is still added, but the loop then ends and parse discards the
            // clip.
            out.keys.push_back(key);
        }
    }

    // The tracks are read before the length, because the time of the latest key is the length's
    // default and its lower limit.
    void clip(const toml::table& t, const std::string& prefix, AnimationClip& out) {
        if (!only_keys(t, prefix, {"name", "wrap", "length", "track"})) return;
        text(t, prefix, "name", 1, 64, true, out.name);
        out.wrap = WrapMode::once;
        choice(t, prefix, "wrap", "once, loop, ping_pong, clamp_forever", &wrap_from_name, false,
               out.wrap);
        if (failed()) return;
        // A single [clip.track] table is caught here, so that the message shows the [[clip.track]]
        // form instead of asking for a number of tracks.
        if (const toml::node* tr = t.get("track"); tr && !tr->as_array())
            return expected(toml_line(tr->source()), join(prefix, "track"),
                            "tracks as [[clip.track]] tables");
        const toml::array* tracks =
            array(t, prefix, "track", 0, AnimationClipFile::kMaxTracks, "tracks ([[clip.track]])");
        // Becomes the latest key time of all tracks: tracks ending at 0.5 and 2 seconds give 2. It
        // stays 0 for a clip without tracks.
        float last = 0;
        if (tracks) {
            out.tracks.reserve(tracks->size());
            for (size_t i = 0; i < tracks->size() && !failed(); ++i) {
                std::string tp = indexed(prefix, "track", i);
                const toml::table* tt = (*tracks)[i].as_table();
                if (!tt)
                    return expected(toml_line((*tracks)[i].source()), tp, "a [[clip.track]] table");
                AnimationTrack track;
                // this-> is needed because the local variable track hides the method of that name.
                this->track(*tt, tp, track);
                // A track that failed early may have no keys, and back() on an empty vector is
                // undefined.
                if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
                out.tracks.push_back(std::move(track));
            }
        }
        if (failed()) return;
        std::string lf = join(prefix, "length");
        const toml::node* ln = t.get("length");
        // Without a length the clip ends at its last key. With no tracks there is nothing to take
        // it from, so the key is then required.
        if (!ln) {
            if (out.tracks.empty())
                return fail(toml_line(t.source()), lf,
                            "missing; expected a length in seconds for a clip without tracks");
            out.length = last;
            return;
        }
        double len = 0;
        std::string what = "a length from " + toml_number_text(last) +
                           " (the last key's time) to " +
                           toml_number_text(AnimationClipFile::kMaxTime) + " seconds";
        // The length is narrowed before it is compared with last, which is itself a rounded float.
        // With a last key at 0.1, last is about 0.1000000015; the double 0.1 would be below it,
        // and a length equal to the key's time would be refused.
        if (!as_number(*ln, len) || !(float(len) >= last && len <= AnimationClipFile::kMaxTime))
            return expected(toml_line(ln->source()), lf, what);
        out.length = float(len);
    }

  private:
    std::string path_;
    std::string error_;
};

// Starts from a fresh result, so clips and object name read before the problem are not handed out.
ClipFileLoad failure(std::string message) {
    ClipFileLoad r;
    r.error = std::move(message);
    return r;
}

}  // namespace

// Expects at least one clip and at most kMaxClips. The text comes from the caller; path is there
// for the messages.
ClipFileLoad AnimationClipFile::parse(std::string_view text, const std::string& path) {
    toml::table root;
    std::string error;
    if (!parse_toml(text, path, kMaxNesting, root, error)) return failure(error);
    Reader rd(path);
    ClipFileLoad out;
    // The results of these two calls are not looked at; the failed() test below decides for both.
    // The object name is optional and stays at its default when absent.
    rd.only_keys(root, "", {"object", "clip"});
    rd.text(root, "", "object", 0, 200, false, out.object, true);
    if (rd.failed()) return failure(rd.error());
    // A plain [clip] table is a table and not a list, so it gets a message of its own that shows
    // the [[clip]] form.
    if (const toml::node* n = root.get("clip"); n && !n->as_array())
        rd.expected(toml_line(n->source()), "clip", "clips as [[clip]] tables");
    const toml::array* clips = rd.array(root, "", "clip", 1, kMaxClips, "clips ([[clip]])");
    if (rd.failed() || !clips) return failure(rd.failed() ? rd.error() : path + ": no clips");
    out.clips.reserve(clips->size());
    for (size_t i = 0; i < clips->size() && !rd.failed(); ++i) {
        std::string cp = indexed("", "clip", i);
        const toml::table* t = (*clips)[i].as_table();
        if (!t) {
            rd.expected(toml_line((*clips)[i].source()), cp, "a [[clip]] table");
            break;
        }
        auto c = std::make_shared<AnimationClip>();
        rd.clip(*t, cp, *c);
        // Leaving here matters for the name check: past this point the clip has a valid name, so
        // t->get("name") below cannot be null.
        if (rd.failed()) break;
        // Names are compared with the clips accepted so far. Those already differ from one
        // another, so at most one can match and one error is recorded.
        for (const ClipRef& o : out.clips)
            if (o->name == c->name)
                rd.expected(toml_line(t->get("name")->source()), Reader::join(cp, "name"),
                            "a name no other clip of the file has ('" + c->name + "' is taken)");
        out.clips.push_back(std::move(c));
    }
    if (rd.failed()) return failure(rd.error());
    return out;
}

ClipFileLoad AnimationClipFile::load(const std::string& path) {
    std::string text, error;
    if (!TextFile::read(path, kMaxFileBytes, text, error)) return failure(error);
    return parse(text, path);
}

// Returns an empty text on success and the error otherwise. The whole file is read and checked
// before the first add_clip, so a bad third clip does not leave the first two in anim. The file's
// object name is not used here.
std::string AnimationClipFile::load_into(Animation& anim, const std::string& path) {
    ClipFileLoad r = load(path);
    if (!r.ok()) return r.error;
    for (ClipRef& c : r.clips) anim.add_clip(std::move(c));
    return {};
}

}  // namespace skv
