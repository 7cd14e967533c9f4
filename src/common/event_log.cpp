/*
 * Writes events as JSON lines into one shared buffer. EventLog::add opens the object with its
 * frame and type, the builder's methods append further fields, and its destructor closes the line.
 * A builder must therefore end before the next event is added, or the two lines would mix. While
 * the log is off the builder holds null and its methods do nothing.
 */
#include "common/event_log.hpp"

#include <cmath>
#include <cstdio>

namespace skv {

namespace {

void append_escaped(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
}

}  // namespace

void append_json_text(std::string& out, std::string_view s) {
    out += '"';
    append_escaped(out, s);
    out += '"';
}

EventBuilder::~EventBuilder() {
    if (out_) *out_ += "}\n";
}

// The leading comma is always right, because add has already written the frame and type.
void EventBuilder::key(std::string_view k) {
    *out_ += ",\"";
    append_escaped(*out_, k);
    *out_ += "\":";
}

EventBuilder& EventBuilder::integer(std::string_view k, long long value) {
    if (!out_) return *this;
    key(k);
    // The longest 64-bit value takes 20 characters, sign included, plus the terminator.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%lld", value);
    *out_ += buf;
    return *this;
}

EventBuilder& EventBuilder::number(std::string_view k, double value) {
    if (!out_) return *this;
    key(k);
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        *out_ += "null";
        return *this;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", value);
    *out_ += buf;
    return *this;
}

EventBuilder& EventBuilder::flag(std::string_view k, bool value) {
    if (!out_) return *this;
    key(k);
    *out_ += value ? "true" : "false";
    return *this;
}

EventBuilder& EventBuilder::text(std::string_view k, std::string_view value) {
    if (!out_) return *this;
    key(k);
    *out_ += '"';
    append_escaped(*out_, value);
    *out_ += '"';
    return *this;
}

EventBuilder EventLog::add(std::string_view type, long frame) {
    ++count_;
    if (!enabled_) return EventBuilder(nullptr);
    char buf[32];
    std::snprintf(buf, sizeof buf, "{\"frame\":%ld", frame);
    buffer_ += buf;
    buffer_ += ",\"type\":\"";
    append_escaped(buffer_, type);
    buffer_ += '"';
    // The builder is constructed directly in the caller, so its destructor closes the line just
    // once.
    return EventBuilder(&buffer_);
}

}  // namespace skv
