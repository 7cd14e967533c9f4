#include "platform/desktop_device.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

#include "common/world.hpp"
#include "platform/notice_overlay.hpp"

namespace skv {

DesktopDevice::DesktopDevice(World& world, NoticeOverlay& overlay)
    : world_(world), overlay_(overlay), rest_(world.log()) {}

int DesktopDevice::rumble(int milliseconds) {
    if (milliseconds <= 0 || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return 0;
    auto ms = Uint32(std::min(milliseconds, 10000));
    int n = 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // The input layer opens every pad; only those are shaken.
        SDL_GameController* pad =
            SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad && SDL_GameControllerRumble(pad, kStrength, kStrength, ms) == 0) ++n;
    }
    return n;
}

void DesktopDevice::vibrate(int milliseconds) {
    rumble(milliseconds);
}

void DesktopDevice::share(std::string_view title, std::string_view text) {
    rest_.share(title, text);
}

void DesktopDevice::notice(std::string_view text) {
    rest_.notice(text);
    overlay_.show(world_, text);
}

void DesktopDevice::open_url(std::string_view url) {
    rest_.open_url(url);
}

void DesktopDevice::quit() {
    world_.set_quit_requested();
}

}  // namespace skv
