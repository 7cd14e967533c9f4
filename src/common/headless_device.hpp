#pragma once
// Device services without a device: requests go to the world's log.

#include "common/device.hpp"

namespace skv {

class Log;

class HeadlessDevice : public Device {
  public:
    explicit HeadlessDevice(Log& log) : log_(log) {}
    void vibrate(int milliseconds) override;
    void share(std::string_view title, std::string_view text) override;
    void notice(std::string_view text) override;
    void open_url(std::string_view url) override;
    LocalDate local_date() const override { return date; }
    void keep_screen_on(bool) override {}
    void quit() override { quit_requested = true; }

    LocalDate date;  // the date it reports
    bool quit_requested = false;

  private:
    Log& log_;
};

}  // namespace skv
