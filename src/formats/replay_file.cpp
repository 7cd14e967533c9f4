/*
 * Writes a recorded run as a line-based text and reads it back with strict checks.
 * ReplayFile::write emits a version stamp, the start conditions, the saved values, the step
 * lengths, the inputs grouped by frame, a summary and a checksum, and parse must ask for the lines
 * in that same order. parse drives a Reader, a cursor that next_line moves to a new line and
 * token, text, number and date move along it; read_input uses the same cursor. content_fingerprint
 * hashes the game's files into the value that parse compares with the recorded one. A change to a
 * line's form has to be made in both write and parse.
 */
#include "formats/replay_file.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "common/number_chars.hpp"
#include "formats/text_file.hpp"

namespace skv {

namespace {

// The longest single step parse accepts; a length of 0 is refused separately there.
constexpr double kMaxStepSeconds = 1.0;
// Bounds pointer positions on both sides of 0 and serves as the upper limit of screen sizes.
constexpr float kMaxCoordinate = 100'000;
// Upper limit for the announced numbers of saved values, step runs and input lines, and for a
// button's index.
constexpr long kMaxCount = 10'000'000;

// Puts any bytes on one line of printable ASCII; Reader::text undoes it. A tab becomes \x09 and a
// byte of 0xe9 becomes \xe9, so UTF-8 text is kept byte by byte. Escaping the newline matters
// most, since a raw one would end the record's line.
std::string quote_text(std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c >= 0x20 && c < 0x7f) {
            out += ch;
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + "\"";
}

// A token as it may be shown in a message: printable, and not too long.
std::string shown(std::string_view t) {
    // The cut comes before the escaping, so 40 counts bytes of the input and no escape is split in
    // half. The double quotes that quote_text adds are then dropped in favour of single ones.
    std::string q = quote_text(t.substr(0, 40));
    q = q.substr(1, q.size() - 2);
    return "'" + q + (t.size() > 40 ? "...'" : "'");
}

// Pads to 16 lower-case digits, so 255 gives 00000000000000ff. parse compares checksums and
// fingerprints as text, so the width and the case have to stay fixed.
std::string hex64(uint64_t v) {
    char b[24];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

// Nine significant digits are enough to get the same float back on reading, which a repeated run
// needs.
std::string float_text(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", double(v));
    return b;
}

std::string date_text(const LocalDate& d) {
    char b[48];
    std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
    return b;
}

// These letters must agree with the kinds table in parse, which maps them back.
const char* kind_letter(ReplayInput::Kind k) {
    switch (k) {
        case ReplayInput::Kind::down:
            return "d";
        case ReplayInput::Kind::move:
            return "m";
        case ReplayInput::Kind::up:
            return "u";
        case ReplayInput::Kind::back:
            return "b";
        case ReplayInput::Kind::confirm:
            return "c";
        case ReplayInput::Kind::screen:
            return "s";
        case ReplayInput::Kind::press:
            return "p";
        case ReplayInput::Kind::lane:
            return "l";
    }
    return "?";
}

// Scene names match without regard to case, as the scene registry matches them.
bool same_name(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal, given no end for b, would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads a replay line by line; every failure names the line.
class Reader {
  public:
    // Keeps views, not copies: the text and the name must stay alive as long as the Reader and the
    // tokens it hands out.
    Reader(std::string_view text, std::string_view name) : text_(text), name_(name) {}

    // Each call replaces the message before it, so a caller may follow a Reader failure with a
    // more fitting one, as parse does for text after the checksum.
    bool fail(const std::string& what) {
        error = std::string(name_) + ":" + std::to_string(line_no_) + ": " + what;
        return false;
    }
    // Moves to the next line; `what` says what the line should hold.
    bool next_line(const std::string& what) {
        // Remembered for the checksum, which covers the text up to the start of its own line.
        line_start_ = pos_;
        if (pos_ >= text_.size()) {
            ++line_no_;
            return fail("the file ends here; expected " + what + " (is it cut short?)");
        }
        size_t end = text_.find('\n', pos_);
        ++line_no_;
        // Every line needs its newline, the last one too, so a file cut in the middle of a line is
        // refused even when the rest would still read as a valid shorter value.
        if (end == std::string_view::npos)
            return fail("the line does not end; expected " + what + " (is the file cut short?)");
        line_ = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        at_ = 0;
        return true;
    }
    // Takes the next run of characters up to a space; several spaces in a row count as one gap.
    // out is a view into the replay's text, not a copy.
    bool token(std::string_view& out, const std::string& what) {
        while (at_ < line_.size() && line_[at_] == ' ') ++at_;
        if (at_ >= line_.size()) return fail("expected " + what + " at the end of the line");
        size_t start = at_;
        while (at_ < line_.size() && line_[at_] != ' ') ++at_;
        out = line_.substr(start, at_ - start);
        return true;
    }
    bool keyword(std::string_view word) {
        std::string_view t;
        if (!token(t, "'" + std::string(word) + "'")) return false;
        if (t != word) return fail("expected '" + std::string(word) + "', found " + shown(t));
        return true;
    }
    // Reads a quoted text and undoes the escapes of quote_text. Spaces may stand inside the
    // quotes, which is why names and keys come through here and not through token.
    bool text(std::string& out, const std::string& what) {
        while (at_ < line_.size() && line_[at_] == ' ') ++at_;
        if (at_ >= line_.size() || line_[at_] != '"')
            return fail("expected " + what + " in double quotes");
        ++at_;
        out.clear();
        while (at_ < line_.size() && line_[at_] != '"') {
            char c = line_[at_++];
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                return fail("a control character in " + what + "; expected \\xHH");
            if (c != '\\') {
                out += c;
            } else if (at_ < line_.size() && (line_[at_] == '"' || line_[at_] == '\\')) {
                out += line_[at_++];
            } else if (at_ < line_.size() && line_[at_] == 'n') {
                out += '\n';
                // at_ stands on the x, so both digits must lie within the line; isxdigit has then
                // vetted them, and the conversion below cannot fail.
                ++at_;
            } else if (at_ + 2 < line_.size() && line_[at_] == 'x' &&
                       std::isxdigit(static_cast<unsigned char>(line_[at_ + 1])) &&
                       std::isxdigit(static_cast<unsigned char>(line_[at_ + 2]))) {
                unsigned v = 0;
                std::from_chars(line_.data() + at_ + 1, line_.data() + at_ + 3, v, 16);
                out += char(v);
                // Steps over the x and its two digits.
                at_ += 3;
            } else {
                return fail("a bad escape in " + what + "; expected \\\", \\\\, \\n or \\xHH");
            }
            // The limit is on the decoded bytes: \x41 takes four characters in the file but counts
            // as one.
            if (out.size() > ReplayFile::kMaxTextBytes)
                return fail(what + " is longer than " + std::to_string(ReplayFile::kMaxTextBytes) +
                            " bytes");
        }
        if (at_ >= line_.size()) return fail(what + " has no closing double quote");
        ++at_;
        // The text must be set off from what follows, so "abc"5 is refused instead of being read
        // as a text and a number.
        if (at_ < line_.size() && line_[at_] != ' ') return fail("expected a space after " + what);
        return true;
    }
    // Reads one token as a number within lo and hi, both included. The whole token has to be used
    // up, so "12a" fails because the conversion stops at the a. out keeps its old value on
    // failure.
    template <class T>
    bool number(T& out, T lo, T hi, const std::string& what) {
        std::string_view t;
        if (!token(t, what)) return false;
        T v{};
        auto r = skv::from_chars(t.data(), t.data() + t.size(), v);
        bool ok = r.ec == std::errc() && r.ptr == t.data() + t.size() && !t.empty() && t[0] != '+';
        // A NaN compares false with both bounds and would slip through the range test below.
        if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(v);
        if (!ok || v < lo || v > hi)
            return fail("expected " + what + " from " + number_text(lo) + " to " + number_text(hi) +
                        ", found " + shown(t));
        out = v;
        return true;
    }
    // Reads a date of fixed width, each field at its own place in the 19 characters.
    bool date(LocalDate& out) {
        std::string_view s;
        if (!token(s, "a date YYYY-MM-DDTHH:MM:SS")) return false;
        auto digits = [&](size_t at, size_t n, int lo, int hi, int& v) {
            v = 0;
            for (size_t i = at; i < at + n; ++i) {
                if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
                v = v * 10 + (s[i] - '0');
            }
            return v >= lo && v <= hi;
        };
        LocalDate d;
        // The size is tested first; the short circuit keeps the later tests from indexing past a
        // shorter token.
        bool ok = s.size() == 19 && s[4] == '-' && s[7] == '-' && s[10] == 'T' && s[13] == ':' &&
                  s[16] == ':' && digits(0, 4, 1970, 9999, d.year) &&
                  digits(5, 2, 1, 12, d.month) && digits(8, 2, 1, 31, d.day) &&
                  digits(11, 2, 0, 23, d.hour) && digits(14, 2, 0, 59, d.minute) &&
                  digits(17, 2, 0, 59, d.second);
        if (ok) {
            // The range of 1 to 31 above is too wide for the shorter months. 2024-02-29 passes,
            // since 28 + 1 days are allowed in a leap year, while 2023-02-29 and 2100-02-29 are
            // refused.
            static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
            ok = d.day <= kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
        }
        if (!ok) return fail("expected a date YYYY-MM-DDTHH:MM:SS, found " + shown(s));
        out = d;
        return true;
    }
    // Trailing spaces are let through, anything else is an error; without this call extra fields
    // on a line would go unnoticed.
    bool end_of_line() {
        while (at_ < line_.size() && line_[at_] == ' ') ++at_;
        if (at_ < line_.size())
            return fail("unexpected " + shown(line_.substr(at_)) + " at the end of the line");
        return true;
    }
    // The rest of the line after the spaces.
    std::string_view rest() {
        while (at_ < line_.size() && line_[at_] == ' ') ++at_;
        std::string_view r = line_.substr(at_);
        at_ = line_.size();
        return r;
    }
    // Tells whether another token follows without consuming it, which lets a line hold a varying
    // number of inputs.
    bool more() {
        while (at_ < line_.size() && line_[at_] == ' ') ++at_;
        return at_ < line_.size();
    }
    // The offset in the whole text at which the line last asked for begins.
    size_t line_start() const { return line_start_; }
    bool at_end() const { return pos_ >= text_.size(); }

    std::string error;

  private:
    template <class T>
    static std::string number_text(T v) {
        if constexpr (std::is_floating_point_v<T>) {
            char b[32];
            std::snprintf(b, sizeof b, "%g", double(v));
            return b;
        } else {
            return std::to_string(v);
        }
    }

    std::string_view text_, name_;
    size_t pos_ = 0, line_start_ = 0;
    // 0 until the first next_line, so the first line is numbered 1.
    int line_no_ = 0;
    std::string_view line_;
    size_t at_ = 0;
};

// Reads what follows an input's letter; the letter itself has been consumed by parse. The fields a
// kind does not use keep their defaults.
bool read_input(Reader& r, long frame, ReplayInput::Kind kind, ReplayInput& in) {
    in = ReplayInput{};
    in.frame = frame;
    in.kind = kind;
    switch (kind) {
        case ReplayInput::Kind::down:
        case ReplayInput::Kind::move:
            return r.number(in.value.x, -kMaxCoordinate, kMaxCoordinate, "a position's X") &&
                   r.number(in.value.y, -kMaxCoordinate, kMaxCoordinate, "a position's Y");
        // Sizes start at 1, so a screen of zero or negative width or height cannot get into a
        // replay.
        case ReplayInput::Kind::screen:
            return r.number(in.value.x, 1.0f, kMaxCoordinate, "a screen width") &&
                   r.number(in.value.y, 1.0f, kMaxCoordinate, "a screen height");
        case ReplayInput::Kind::press:
            return r.number(in.index, 0, int(kMaxCount), "a button's index") &&
                   r.text(in.name, "a button's name");
        case ReplayInput::Kind::lane: {
            std::string_view t;
            if (!r.token(t, "a lane button, left or right")) return false;
            if (t != "left" && t != "right")
                return r.fail("expected a lane button, left or right, found " + shown(t));
            // The side is kept in name as a bare word, and write puts it out without quotes to
            // match.
            in.name = std::string(t);
            return true;
        }
        // up, back and confirm have nothing after their letter.
        default:
            return true;
    }
}

}  // namespace

long Replay::frames() const {
    long n = 0;
    for (const ReplayStep& s : steps) n += s.count;
    return n;
}

// Frames count from 1. The loop takes off the length of each run until the frame falls into one:
// with 100 steps of 0.016 and then 50 of 0.02, frame 100 gives 0.016, frame 101 becomes 1 in the
// second run and gives 0.02, and frames 0 and 151 give 0.
double Replay::step_seconds(long frame) const {
    for (const ReplayStep& s : steps) {
        if (frame <= s.count) return frame >= 1 ? s.seconds : 0;
        frame -= s.count;
    }
    return 0;
}

// Passing an earlier result as the seed carries a hash on, so hash(b, hash(a)) equals the hash of
// a followed by b. content_fingerprint relies on this to take in one file after another.
uint64_t ReplayFile::hash(std::string_view bytes, uint64_t seed) {
    uint64_t h = seed;
    for (char c : bytes) {
        // Through unsigned char, since a negative char would be sign-extended and flip the upper
        // bits on platforms where char is signed.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Puts the replay into text without checking it. For parse to accept the result, the store must be
// sorted by key without duplicates, the inputs must be in order of frame, and a level or a scene
// must be set.
std::string ReplayFile::write(const Replay& replay) {
    std::string o;
    o += std::string(kMagic) + " " + std::to_string(kFormatVersion) + "\n";
    o += "game " + (replay.game.empty() ? std::string(kGameVersion) : replay.game) + "\n";
    // parse insists on 16 digits, so an unset fingerprint still has to fill the field.
    o += "content " + (replay.content.empty() ? std::string(16, '0') : replay.content) + "\n";
    o += "level " + std::to_string(replay.level) + "\n";
    o += "scene " + quote_text(replay.scene) + "\n";
    o += "seed " + std::to_string(replay.seed) + "\n";
    o += std::string("intro ") + (replay.intro ? "1" : "0") + "\n";
    o += std::string("stop_at_end ") + (replay.stop_at_end ? "1" : "0") + "\n";
    o += "now " + date_text(replay.now) + "\n";
    o += "screen " + float_text(replay.screen.x) + " " + float_text(replay.screen.y) + "\n";
    o += "store " + std::to_string(replay.store.size()) + "\n";
    for (const ReplayValue& v : replay.store) {
        if (const auto* i = std::get_if<int32_t>(&v.value))
            o += "int " + quote_text(v.key) + " " + std::to_string(*i) + "\n";
        else
            o += "str " + quote_text(v.key) + " " + quote_text(std::get<std::string>(v.value)) +
                 "\n";
    }
    o += "steps " + std::to_string(replay.steps.size()) + "\n";
    for (const ReplayStep& s : replay.steps) {
        char b[64];
        // Seventeen significant digits bring back the same double, so a repeated run advances by
        // exactly the recorded steps.
        std::snprintf(b, sizeof b, "step %.17g %ld\n", s.seconds, s.count);
        o += b;
    }
    // Counts the lines to come, not the inputs: inputs at frames 5, 5 and 9 give "inputs 2", one
    // line for frame 5 with two inputs and one for frame 9.
    size_t lines = 0;
    for (size_t i = 0; i < replay.inputs.size(); ++i)
        if (i == 0 || replay.inputs[i].frame != replay.inputs[i - 1].frame) ++lines;
    o += "inputs " + std::to_string(lines) + "\n";
    for (size_t i = 0; i < replay.inputs.size(); ++i) {
        const ReplayInput& in = replay.inputs[i];
        // A new frame first ends the line of the frame before it; the very first has none to end.
        if (i == 0 || in.frame != replay.inputs[i - 1].frame)
            o += (i ? "\nf " : "f ") + std::to_string(in.frame);
        o += std::string(" ") + kind_letter(in.kind);
        switch (in.kind) {
            case ReplayInput::Kind::down:
            case ReplayInput::Kind::move:
            case ReplayInput::Kind::screen:
                o += " " + float_text(in.value.x) + " " + float_text(in.value.y);
                break;
            case ReplayInput::Kind::press:
                o += " " + std::to_string(in.index) + " " + quote_text(in.name);
                break;
            case ReplayInput::Kind::lane:
                o += " " + in.name;
                break;
            default:
                break;
        }
    }
    // Ends the last frame's line. Without inputs there is no open line, and a newline here would
    // leave an empty line where parse expects the summary.
    if (!replay.inputs.empty()) o += "\n";
    std::string summary = replay.summary;
    // The summary goes out unquoted, so a newline in it would break the line structure.
    std::replace(summary.begin(), summary.end(), '\n', ' ');
    o += "summary " + summary + "\n";
    // The hash is taken while o still ends with the summary line, so it covers everything before
    // the checksum line, the same stretch that parse hashes.
    o += "checksum " + hex64(hash(o)) + "\n";
    return o;
}

// Checks a replay from top to bottom and stops at the first fault. out is emptied at the start and
// filled at the end, so a failure leaves an empty Replay. An empty content skips the fingerprint
// comparison, and an empty scenes skips the check of the scene's name.
bool ReplayFile::parse(std::string_view text, std::string_view name, std::string_view content,
                       Replay& out, std::string& error, const std::vector<std::string>& scenes) {
    out = Replay{};
    Replay r;
    Reader in(text, name);
    // Copies the Reader's message out; each failing branch must therefore have called in.fail,
    // directly or through a Reader method, before it returns this.
    auto failed = [&]() {
        error = in.error;
        return false;
    };
    std::string_view t;
    // The version stamp first, so that a replay of another game is named as such.
    if (!in.next_line("the line '" + std::string(kMagic) + " " + std::to_string(kFormatVersion) +
                      "'") ||
        !in.token(t, "'" + std::string(kMagic) + "'"))
        return failed();
    if (t != kMagic) {
        in.fail("expected '" + std::string(kMagic) + "', found " + shown(t) +
                "; this is not a replay file");
        return failed();
    }
    int format = 0;
    if (!in.number(format, 1, 1'000'000, "a replay format version") || !in.end_of_line())
        return failed();
    // Tested before the next line is read, because the layout of the lines below is that of this
    // one format version.
    if (format != kFormatVersion) {
        in.fail("replay format version " + std::to_string(format) + "; this game reads version " +
                std::to_string(kFormatVersion));
        return failed();
    }
    if (!in.next_line("'game VERSION'") || !in.keyword("game") ||
        !in.token(t, "the game's version") || !in.end_of_line())
        return failed();
    if (t != kGameVersion) {
        in.fail("recorded by game version " + shown(t) + "; this is version " +
                std::string(kGameVersion) + ", which does not repeat its runs");
        return failed();
    }
    r.game = std::string(t);
    if (!in.next_line("'content FINGERPRINT'") || !in.keyword("content") ||
        !in.token(t, "the content's fingerprint") || !in.end_of_line())
        return failed();
    // Only lower-case digits pass, as hex64 prints them; the comparison below is one of plain
    // text.
    bool hex = t.size() == 16 && std::all_of(t.begin(), t.end(), [](char c) {
                   return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
               });
    if (!hex) {
        in.fail("expected 16 hexadecimal digits as the content's fingerprint, found " + shown(t));
        return failed();
    }
    if (!content.empty() && t != content) {
        in.fail("recorded with other game content (fingerprint " + std::string(t) +
                ", this game's is " + std::string(content) +
                "); the levels or other content files differ");
        return failed();
    }
    r.content = std::string(t);
    // number has no form for switches, so they are read as 0 or 1 and turned into bool below.
    int intro = 0, stop_at_end = 0;
    if (!in.next_line("'level N'") || !in.keyword("level") ||
        !in.number(r.level, 0, 999, "a level number") || !in.end_of_line() ||
        !in.next_line("'scene \"NAME\"'") || !in.keyword("scene") ||
        !in.text(r.scene, "the scene's name") || !in.end_of_line())
        return failed();
    if (!r.scene.empty() && !scenes.empty() &&
        std::none_of(scenes.begin(), scenes.end(),
                     [&](const std::string& s) { return same_name(s, r.scene); })) {
        std::string names;
        for (const std::string& s : scenes) names += (names.empty() ? "" : ", ") + s;
        in.fail("scene: expected one of " + names + ", not " + shown(r.scene));
        return failed();
    }
    if (!in.next_line("'seed K'") || !in.keyword("seed") ||
        !in.number(r.seed, uint64_t(0), std::numeric_limits<uint64_t>::max(), "a seed") ||
        !in.end_of_line() || !in.next_line("'intro 0|1'") || !in.keyword("intro") ||
        !in.number(intro, 0, 1, "the intro switch") || !in.end_of_line() ||
        !in.next_line("'stop_at_end 0|1'") || !in.keyword("stop_at_end") ||
        !in.number(stop_at_end, 0, 1, "the switch that stops the run at the race's end") ||
        !in.end_of_line() || !in.next_line("'now DATE'") || !in.keyword("now") || !in.date(r.now) ||
        !in.end_of_line() || !in.next_line("'screen W H'") || !in.keyword("screen") ||
        !in.number(r.screen.x, 1.0f, kMaxCoordinate, "a screen width") ||
        !in.number(r.screen.y, 1.0f, kMaxCoordinate, "a screen height") || !in.end_of_line())
        return failed();
    r.intro = intro == 1;
    r.stop_at_end = stop_at_end == 1;
    // Level 0 is in the accepted range and stands for no level, so the scene must then say where
    // to start.
    if (r.level == 0 && r.scene.empty()) {
        in.fail("expected a level or a scene to start at; both are missing");
        return failed();
    }

    // Used in turn for the saved values, the step runs and the input lines.
    long count = 0;
    if (!in.next_line("'store N'") || !in.keyword("store") ||
        !in.number(count, 0L, kMaxCount, "the number of saved values") || !in.end_of_line())
        return failed();
    for (long i = 0; i < count; ++i) {
        ReplayValue v;
        if (!in.next_line("a saved value ('int \"KEY\" N' or 'str \"KEY\" \"TEXT\"')") ||
            !in.token(t, "'int' or 'str'"))
            return failed();
        if (t != "int" && t != "str") {
            in.fail("expected a saved value, 'int' or 'str', found " + shown(t));
            return failed();
        }
        if (!in.text(v.key, "the saved key")) return failed();
        if (t == "int") {
            int32_t n = 0;
            if (!in.number(n, std::numeric_limits<int32_t>::min(),
                           std::numeric_limits<int32_t>::max(), "a saved integer"))
                return failed();
            v.value = n;
        } else {
            std::string s;
            if (!in.text(s, "the saved text")) return failed();
            v.value = std::move(s);
        }
        if (!in.end_of_line()) return failed();
        // The strict comparison refuses duplicates along with wrong order: after "b" both "a" and
        // a second "b" fail. The first key has nothing to be compared with.
        if (!r.store.empty() && !(r.store.back().key < v.key)) {
            in.fail("the saved key " + shown(v.key) +
                    " is out of order or given twice; expected keys in sorted order");
            return failed();
        }
        r.store.push_back(std::move(v));
    }

    // The number of frames in the run, which the inputs below are checked against.
    long total = 0;
    if (!in.next_line("'steps N'") || !in.keyword("steps") ||
        !in.number(count, 0L, kMaxCount, "the number of step runs") || !in.end_of_line())
        return failed();
    for (long i = 0; i < count; ++i) {
        ReplayStep s;
        if (!in.next_line("'step SECONDS COUNT'") || !in.keyword("step") ||
            !in.number(s.seconds, 0.0, kMaxStepSeconds, "a step length in seconds") ||
            !in.number(s.count, 1L, kMaxFrames, "a number of steps") || !in.end_of_line())
            return failed();
        // number includes its lower bound, so a length of exactly 0 gets this far and is refused
        // here.
        if (!(s.seconds > 0)) {
            in.fail("expected a step length of more than 0 seconds");
            return failed();
        }
        total += s.count;
        // Each run alone is within the limit, but their sum need not be. Testing after every
        // addition keeps total from growing beyond twice the limit.
        if (total > kMaxFrames) {
            in.fail("more than " + std::to_string(kMaxFrames) + " steps in all");
            return failed();
        }
        r.steps.push_back(s);
    }

    if (!in.next_line("'inputs N'") || !in.keyword("inputs") ||
        !in.number(count, 0L, kMaxCount, "the number of frames with input") || !in.end_of_line())
        return failed();
    // Frames start at 1, so the first input line passes the order test whatever its frame.
    long last_frame = 0;
    for (long i = 0; i < count; ++i) {
        long frame = 0;
        if (!in.next_line("a frame's input 'f FRAME ...'") || !in.keyword("f") ||
            !in.number(frame, 1L, kMaxFrames, "a frame number"))
            return failed();
        // Each frame has a single line, so a repeated number is refused as well as a falling one.
        // With 150 steps in all, an input at frame 151 would never be reached and is refused too.
        if (frame <= last_frame || frame > total) {
            in.fail("frame " + std::to_string(frame) +
                    (frame <= last_frame ? " comes after frame " + std::to_string(last_frame) +
                                               "; expected frames in increasing order"
                                         : " is past the last step, " + std::to_string(total)));
            return failed();
        }
        last_frame = frame;
        // write makes a line only for frames that have input, so a bare frame number marks a
        // broken line.
        if (!in.more()) {
            in.fail("expected the inputs of frame " + std::to_string(frame));
            return failed();
        }
        // All inputs on the line belong to the same frame and are stored in the order in which
        // they stand.
        while (in.more()) {
            if (!in.token(t, "an input")) return failed();
            static constexpr std::pair<std::string_view, ReplayInput::Kind> kinds[] = {
                {"d", ReplayInput::Kind::down},    {"m", ReplayInput::Kind::move},
                {"u", ReplayInput::Kind::up},      {"b", ReplayInput::Kind::back},
                {"c", ReplayInput::Kind::confirm}, {"s", ReplayInput::Kind::screen},
                {"p", ReplayInput::Kind::press},   {"l", ReplayInput::Kind::lane},
            };
            const auto* k = std::find_if(std::begin(kinds), std::end(kinds),
                                         [&](const auto& p) { return p.first == t; });
            if (k == std::end(kinds)) {
                in.fail(
                    "expected an input d X Y, m X Y, u, b, c, s W H, p INDEX \"NAME\" or "
                    "l left|right, found " +
                    shown(t));
                return failed();
            }
            ReplayInput e;
            if (!read_input(in, frame, k->second, e)) return failed();
            r.inputs.push_back(std::move(e));
        }
    }

    if (!in.next_line("'summary {...}'") || !in.keyword("summary")) return failed();
    std::string_view summary = in.rest();
    // The size test also covers an empty rest of line, on which front and back must not be called.
    // The braces are all that is checked here; what stands between them is kept as it is.
    if (summary.size() < 2 || summary.front() != '{' || summary.back() != '}') {
        in.fail("expected the run's summary, one JSON object, after 'summary'");
        return failed();
    }
    r.summary = std::string(summary);

    if (!in.next_line("'checksum HEX'")) return failed();
    // Taken once the cursor is on the checksum line, so the hashed part ends with the newline of
    // the summary line.
    const size_t checksum_at = in.line_start();
    if (!in.keyword("checksum") || !in.token(t, "16 hexadecimal digits") || !in.end_of_line())
        return failed();
    std::string want = hex64(hash(text.substr(0, checksum_at)));
    // Compared last, so a damaged line that also breaks the format is reported with its own line
    // and field, while damage that still reads well, such as a changed digit, is caught here.
    if (t != want) {
        in.fail("checksum " + shown(t) + " does not match the file's " + want +
                "; the file is damaged");
        return failed();
    }
    if (!in.at_end()) {
        // Called to move the line number on to the surplus text; whatever message it leaves is
        // replaced by the next call.
        in.next_line("nothing");
        in.fail("unexpected text after the checksum");
        return failed();
    }
    out = std::move(r);
    return true;
}

// Reads the file under the size limit and passes its path on as the name that starts each message.
bool ReplayFile::load(const std::string& path, std::string_view content,
                      const std::vector<std::string>& scenes, Replay& out, std::string& error) {
    std::string text;
    if (!TextFile::read(path, kMaxBytes, text, error)) return false;
    return parse(text, path, content, out, error, scenes);
}

// Hashes the names and bytes of the files below content_dir, and of level_file if one is given,
// into 16 hexadecimal digits. An empty result means failure, with the reason in error.
std::string ReplayFile::content_fingerprint(const std::string& content_dir,
                                            const std::string& level_file, std::string& error) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    // The overloads taking ec report through it instead of throwing, so a folder that cannot be
    // opened or read on ends the loop and is reported below.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(content_dir, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path().string());
    if (ec) {
        error = content_dir + ": cannot read the content folder: " + ec.message();
        return "";
    }
    // The order of a directory walk is unspecified, and the hash depends on order, so without
    // sorting the same content could give different fingerprints.
    std::sort(files.begin(), files.end());
    // Added after the sort, so that its own path does not decide its place.
    if (!level_file.empty()) files.push_back(level_file);
    uint64_t h = hash("");
    for (const std::string& f : files) {
        std::string bytes;
        if (!TextFile::read(f, kMaxBytes, bytes, error)) return "";
        // Paths are taken relative to the content folder, and the level file gets a fixed label,
        // so the fingerprint does not depend on where either of them is kept.
        std::string rel = f == level_file ? std::string("level-file")
                                          : fs::path(f).lexically_relative(content_dir).string();
        h = hash(rel, h);
        // A zero byte parts the name from the contents; otherwise a file "ab" holding "c" and a
        // file "a" holding "bc" would feed the same bytes. The length is given because a view made
        // from the literal alone would end at the zero and be empty.
        h = hash(std::string_view("\0", 1), h);
        h = hash(bytes, h);
    }
    return hex64(h);
}

}  // namespace skv
