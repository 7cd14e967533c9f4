#pragma once
// Device services without a device: requests go to the world's log and its event stream.

#include <string_view>

#include "common/device.hpp"

namespace skv {

class Log;
class World;

class HeadlessDevice : public Device {
  public:
    // With a world, share, open_url and notice are also events of its stream.
    explicit HeadlessDevice(Log& log, World* world = nullptr) : log_(log), world_(world) {}
    void vibrate(int milliseconds) override;
    void share(std::string_view title, std::string_view text) override;
    void notice(std::string_view text) override;
    // Records the address; anything but http: and https: is refused with a log line.
    void open_url(std::string_view url) override;
    LocalDate local_date() const override { return date; }
    void keep_screen_on(bool on) override { screen_kept_on = on; }
    void quit() override { quit_requested = true; }

    // True for an http: or https: address (scheme in any case) with a host and no blanks or
    // control characters: the only addresses the game opens.
    static bool web_address(std::string_view url);
    // Says in the log that an address is refused.
    static void refuse(Log& log, std::string_view url);
    // Checks an address, records the request; true when it may be opened.
    bool request_url(std::string_view url);

    LocalDate date;  // the date it reports
    bool quit_requested = false;
    bool screen_kept_on = false;

  private:
    Log& log_;
    World* world_;
};

}  // namespace skv
