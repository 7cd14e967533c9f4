/*
 * Carries the game's device requests to SDL and the system clock. Share, notice, address and
 * screen requests go first to the inner headless device and then take effect on the desktop; for
 * an address, its answer decides whether SDL is called at all. A clipboard or opener failure
 * becomes a warning in the world's log.
 */
#include "platform/desktop_device.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "common/world.hpp"
#include "platform/leak_check_pause.hpp"
#include "platform/notice_overlay.hpp"

namespace skv {

DesktopDevice::DesktopDevice(World& world, NoticeOverlay& overlay)
    : world_(world), overlay_(overlay), rest_(world.log(), &world) {}

// Lengths of zero or less, or a controller subsystem that is not running, give 0; long ones are
// cut to 10 seconds.
int DesktopDevice::rumble(int milliseconds) {
    if (milliseconds <= 0 || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return 0;
    auto ms = Uint32(std::min(milliseconds, 10000));
    int n = 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // The input layer opens every pad; only those are shaken.
        SDL_GameController* pad =
            SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        // SDL returns 0 on success, so pads that cannot rumble are not counted.
        if (pad && SDL_GameControllerRumble(pad, kStrength, kStrength, ms) == 0) ++n;
    }
    return n;
}

void DesktopDevice::vibrate(int milliseconds) {
    rumble(milliseconds);
}

void DesktopDevice::share(std::string_view title, std::string_view text) {
    rest_.share(title, text);
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
        world_.log().warning(std::string("device: cannot use the clipboard: ") + SDL_GetError());
        notice("Cannot copy to the clipboard");
        return;
    }
    notice(kCopied);
}

void DesktopDevice::notice(std::string_view text) {
    rest_.notice(text);
    overlay_.show(world_, text);
}

void DesktopDevice::open_url(std::string_view url) {
    if (!rest_.request_url(url)) return;
    // SDL hands the address to the desktop's opener as one argument; no shell sees it.
    if (SDL_OpenURL(std::string(url).c_str()) != 0)
        world_.log().warning(std::string("device: cannot open the address: ") + SDL_GetError());
}

LocalDate DesktopDevice::system_date() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    LocalDate d;
    if (!localtime_r(&now, &t)) return d;
    // tm counts years from 1900 and months from 0: tm_year 100 and tm_mon 0 become 2000 and 1.
    d.year = t.tm_year + 1900;
    d.month = t.tm_mon + 1;
    d.day = t.tm_mday;
    d.hour = t.tm_hour;
    d.minute = t.tm_min;
    d.second = t.tm_sec;
    return d;
}

LocalDate DesktopDevice::local_date() const {
    return fixed_date_ ? *fixed_date_ : system_date();
}

void DesktopDevice::keep_screen_on(bool on) {
    rest_.keep_screen_on(on);
    // screen_on_ starts empty, so the first call reaches SDL whichever value it brings; repeats
    // stop here.
    if (screen_on_ == on) return;
    screen_on_ = on;
    LeakCheckPause pause;  // the screen saver's D-Bus link lives as long as the process
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void DesktopDevice::quit() {
    // Flushed before the flag is raised, so pending saves are handled before anything can act on
    // the quit request.
    world_.store().flush();
    world_.set_quit_requested();
}

}  // namespace skv
