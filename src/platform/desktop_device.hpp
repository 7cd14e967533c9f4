#pragma once
// Device services in the window: vibration as rumble on the connected gamepads, share to the
// clipboard, notices on screen, web addresses through the system's opener, the screen saver
// switch and the local clock.

#include <optional>
#include <string>

#include "common/headless_device.hpp"

namespace skv {

class NoticeOverlay;
class World;

class DesktopDevice : public Device {
  public:
    static constexpr unsigned short kStrength = 0xC000;  // rumble of both motors
    static constexpr const char* kCopied = "Copied to the clipboard";

    DesktopDevice(World& world, NoticeOverlay& overlay);
    // Rumbles every opened gamepad; returns how many took it.
    int rumble(int milliseconds);

    void vibrate(int milliseconds) override;
    // Puts the text on the clipboard and says so.
    void share(std::string_view title, std::string_view text) override;
    void notice(std::string_view text) override;
    // Opens http: and https: addresses with SDL's URL opener; refuses the rest in the log.
    void open_url(std::string_view url) override;
    // The system clock in local time, or the date set for a run.
    LocalDate local_date() const override;
    void keep_screen_on(bool on) override;
    // Saves what is pending, then ends the program.
    void quit() override;

    // Fixes the date reported (a run with --now, tests); nullopt: the system clock.
    void set_local_date(std::optional<LocalDate> date) { fixed_date_ = date; }
    // The system clock's local date and time.
    static LocalDate system_date();

  private:
    World& world_;
    NoticeOverlay& overlay_;
    HeadlessDevice rest_;
    std::optional<LocalDate> fixed_date_;
    std::optional<bool> screen_on_;
};

}  // namespace skv
