#pragma once
// The game's event stream: one JSON object per line, in frame order, for tools and tests.
//
//   world.events().add("hit").text("tag", "wall").integer("count", 2);
//
// Nothing is written while the log is off; when on, lines collect in one buffer that the
// reader takes (and the log reuses) after each frame.

#include <string>
#include <string_view>

namespace skv {

class EventLog;

// Appends `s` as a quoted JSON string.
void append_json_text(std::string& out, std::string_view s);

// One event being written; the line closes when the builder goes out of scope.
class EventBuilder {
  public:
    EventBuilder(const EventBuilder&) = delete;
    EventBuilder& operator=(const EventBuilder&) = delete;
    ~EventBuilder();

    EventBuilder& integer(std::string_view key, long long value);
    EventBuilder& number(std::string_view key, double value);
    EventBuilder& flag(std::string_view key, bool value);
    EventBuilder& text(std::string_view key, std::string_view value);

  private:
    friend class EventLog;
    explicit EventBuilder(std::string* out) : out_(out) {}
    void key(std::string_view k);
    std::string* out_;  // null while the log is off
};

class EventLog {
  public:
    void set_enabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Starts an event of a type in the given frame.
    EventBuilder add(std::string_view type, long frame);
    // The lines written since the last take; the caller clears them with clear().
    const std::string& lines() const { return buffer_; }
    void clear() { buffer_.clear(); }
    // Events added since the log was made (also while it is off).
    long count() const { return count_; }

  private:
    bool enabled_ = false;
    long count_ = 0;
    std::string buffer_;
};

}  // namespace skv
