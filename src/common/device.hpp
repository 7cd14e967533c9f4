#pragma once
// Device services the game asks for: vibration, sharing, notices, links, the local date.

#include <string>
#include <string_view>

namespace skv {

struct LocalDate {
    int year = 2026, month = 1, day = 1, hour = 12, minute = 0, second = 0;
};

class Device {
  public:
    virtual ~Device() = default;
    virtual void vibrate(int milliseconds) = 0;
    virtual void share(std::string_view title, std::string_view text) = 0;
    virtual void notice(std::string_view text) = 0;
    virtual void open_url(std::string_view url) = 0;
    virtual LocalDate local_date() const = 0;
    virtual void keep_screen_on(bool on) = 0;
    virtual void quit() = 0;
};

}  // namespace skv
