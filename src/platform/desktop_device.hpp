#pragma once
// Device services in the window: vibration as rumble on the connected gamepads, notices on
// screen; the rest as without a device.

#include "common/headless_device.hpp"

namespace skv {

class NoticeOverlay;
class World;

class DesktopDevice : public Device {
  public:
    static constexpr unsigned short kStrength = 0xC000;  // rumble of both motors

    DesktopDevice(World& world, NoticeOverlay& overlay);
    // Rumbles every opened gamepad; returns how many took it.
    int rumble(int milliseconds);

    void vibrate(int milliseconds) override;
    void share(std::string_view title, std::string_view text) override;
    void notice(std::string_view text) override;
    void open_url(std::string_view url) override;
    LocalDate local_date() const override { return rest_.local_date(); }
    void keep_screen_on(bool on) override { rest_.keep_screen_on(on); }
    void quit() override;

  private:
    World& world_;
    NoticeOverlay& overlay_;
    HeadlessDevice rest_;
};

}  // namespace skv
