/*
 * Turns a text of frame-stamped events into a list and plays that list into an input state or a
 * world. Parsing cuts each line into tokens, checks them by the kind of event and appends one
 * event per line that has any. The script keeps no playing position: the caller of feed passes the
 * index of the next event and hands the returned index to the following call. Because frames never
 * decrease along the list, feeding can stop at the first event that lies ahead.
 */
#include "formats/input_script.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/number_chars.hpp"
#include "common/ui_button.hpp"
#include "common/world.hpp"
#include "formats/text_file.hpp"

namespace skv {

namespace {

// The newline is left out because parse has already split on it; taking the carriage return lets
// files with CRLF line ends through.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A token as it may be shown in a message: printable, and not too long.
std::string shown(std::string_view t) {
    // The limit counts output, not input: a byte outside printable ASCII becomes four characters,
    // 0xc3 for instance \xc3. Output that reaches 40 ends in dots.
    std::string out;
    for (size_t i = 0; i < t.size() && out.size() < 40; ++i) {
        auto c = static_cast<unsigned char>(t[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (out.size() >= 40) out += "...";
    return out;
}

bool parse_frame(std::string_view t, long& out) {
    // Leading zeros are accepted, so 007 is frame 7. The digit loop refuses a minus sign, which
    // from_chars would take for a long.
    if (t.empty() || t.size() > 12) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    long v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    out = v;
    return v <= InputScript::kMaxFrame;
}

bool parse_coordinate(std::string_view t, float& out) {
    if (t.empty() || t.size() > 32) return false;
    float v = 0;
    auto r = skv::from_chars(t.data(), t.data() + t.size(), v);
    // The whole token must be a number, so 12px fails. NaN has to be stopped here, because the
    // comparison with kMaxCoordinate below is false for it and would let it pass.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return false;
    if (std::fabs(v) > InputScript::kMaxCoordinate) return false;
    out = v;
    return true;
}

// Feeds one event that is not a press.
void apply(const InputEvent& e, InputState& input) {
    switch (e.kind) {
        case InputEvent::Kind::touch_down:
            input.pointer_down(e.position);
            break;
        case InputEvent::Kind::touch_move:
            input.pointer_move(e.position);
            break;
        case InputEvent::Kind::touch_up:
            input.pointer_up();
            break;
        case InputEvent::Kind::swipe:
            input.queue_swipe(e.direction);
            break;
        case InputEvent::Kind::back:
            input.press_back();
            break;
        // A press needs a world's buttons, which an input state does not have; the world version
        // of feed handles it before it gets here.
        case InputEvent::Kind::press:
            break;
    }
}

}  // namespace

bool InputScript::parse(std::string_view text, std::string_view name, InputScript& out,
                        std::string& error) {
    out.events_.clear();
    error.clear();
    long last_frame = 0;
    int line_no = 0;
    size_t pos = 0;
    // Clears the events already parsed, so a refused script never leaves its first half in out.
    auto fail = [&](const std::string& what) {
        error = std::string(name) + ":" + std::to_string(line_no) + ": " + what;
        out.events_.clear();
        return false;
    };
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Without a newline at the end of the text this goes one past its size, and the loop
        // condition then ends the parse.
        pos = end + 1;
        ++line_no;
        // The cut comes before the tokens are split, so a '#' inside a button name starts a
        // comment too.
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);

        // The longest valid line has four tokens. The fifth slot lets the check after the event
        // name a surplus word: '1 touch_down 5 6 7' is refused for the '7'.
        std::string_view tok[5];
        size_t count = 0, i = 0;
        while (i < line.size()) {
            while (i < line.size() && is_space(line[i])) ++i;
            if (i >= line.size()) break;
            size_t start = i;
            while (i < line.size() && !is_space(line[i])) ++i;
            if (count == 5)
                return fail("unexpected '" + shown(line.substr(start, i - start)) +
                            "' at the end of the line");
            tok[count++] = line.substr(start, i - start);
        }
        if (count == 0) continue;

        InputEvent e;
        e.line = line_no;
        if (!parse_frame(tok[0], e.frame))
            return fail("expected a frame number from 0 to " + std::to_string(kMaxFrame) +
                        ", found '" + shown(tok[0]) + "'");
        // Equal frames are allowed, and their events keep the order of their lines.
        if (e.frame < last_frame)
            return fail("frame " + std::to_string(e.frame) + " comes after frame " +
                        std::to_string(last_frame) + "; expected frames that never decrease");
        if (count < 2)
            return fail(
                "expected an event after the frame: touch_down X Y, touch_move X Y, touch_up, "
                "swipe "
                "DIRECTION, back or press NAME");
        std::string_view kind = tok[1];
        size_t args = 0;
        if (kind == "touch_down" || kind == "touch_move") {
            e.kind =
                kind == "touch_down" ? InputEvent::Kind::touch_down : InputEvent::Kind::touch_move;
            args = 2;
            if (count < 4)
                return fail("expected '" + std::string(kind) + " X Y' with two screen coordinates");
            for (int k = 0; k < 2; ++k)
                if (!parse_coordinate(tok[2 + k], k == 0 ? e.position.x : e.position.y))
                    return fail("expected a coordinate from -100000 to 100000 for " +
                                std::string(k == 0 ? "X" : "Y") + ", found '" + shown(tok[2 + k]) +
                                "'");
        } else if (kind == "touch_up") {
            e.kind = InputEvent::Kind::touch_up;
        } else if (kind == "back") {
            e.kind = InputEvent::Kind::back;
        } else if (kind == "swipe") {
            e.kind = InputEvent::Kind::swipe;
            args = 1;
            if (count < 3)
                return fail("expected 'swipe left', 'swipe right', 'swipe up' or 'swipe down'");
            std::string_view d = tok[2];
            if (d == "left")
                e.direction = SwipeDirection::left;
            else if (d == "right")
                e.direction = SwipeDirection::right;
            else if (d == "up")
                e.direction = SwipeDirection::up;
            else if (d == "down")
                e.direction = SwipeDirection::down;
            else
                return fail("expected a swipe direction left, right, up or down, found '" +
                            shown(d) + "'");
        } else if (kind == "press") {
            e.kind = InputEvent::Kind::press;
            args = 1;
            if (count < 3) return fail("expected 'press NAME' with the name of a button's object");
            if (tok[2].size() > kMaxNameBytes)
                return fail("expected a button name of at most " + std::to_string(kMaxNameBytes) +
                            " bytes, found '" + shown(tok[2]) + "'");
            e.name = std::string(tok[2]);
        } else {
            return fail(
                "expected an event touch_down, touch_move, touch_up, swipe, back or press, found "
                "'" +
                shown(kind) + "'");
        }
        // tok[2 + args] is the first surplus token. In '5 touch_up now' args is 0 and count 3, so
        // tok[2], 'now', is shown.
        if (count > 2 + args)
            return fail("unexpected '" + shown(tok[2 + args]) + "' after the " + std::string(kind) +
                        " event");
        last_frame = e.frame;
        out.events_.push_back(e);
    }
    return true;
}

bool InputScript::load(const std::string& path, InputScript& out, std::string& error) {
    std::string text;
    if (!TextFile::read(path, kMaxBytes, text, error)) return false;
    return parse(text, path, out, error);
}

// The test is at most and not equal, so an event stamped 0 goes in with frame 1. A press still
// moves the index on, though nothing is done with it.
size_t InputScript::feed(long frame, size_t next, InputState& input) const {
    while (next < events_.size() && events_[next].frame <= frame) apply(events_[next++], input);
    return next;
}

size_t InputScript::feed(long frame, size_t next, World& world) const {
    while (next < events_.size() && events_[next].frame <= frame) {
        const InputEvent& e = events_[next];
        // Moved on before the event is handled, so the continue below cannot meet the same event
        // again.
        ++next;
        if (e.kind != InputEvent::Kind::press) {
            apply(e, world.input());
            continue;
        }
        if (!press(world, e.name)) {
            std::string warning = "line " + std::to_string(e.line) + ": press " + shown(e.name) +
                                  ": no active, interactable button of that name; ignored";
            std::fprintf(stderr, "warning: %s\n", warning.c_str());
            world.log().warning(warning);
        }
    }
    return next;
}

bool InputScript::press(World& world, std::string_view name) {
    // Stops at the first match: of two usable buttons with one name, just the first in the world's
    // order is clicked. The list is not walked on after the click has had its effects.
    for (UiButton* b : world.all_of<UiButton>())
        if (b->is_active_and_enabled() && b->interactable && b->game_object().name() == name) {
            b->click();
            return true;
        }
    return false;
}

}  // namespace skv
