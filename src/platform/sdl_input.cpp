/*
 * Sorts each SDL event by where it takes effect. Pointer moves, swipes, confirm and back go
 * straight to InputState, and window requests are raised as flags in Actions. Lane presses wait in
 * a ring until press_lane_button, called before a world step, applies the menu focus and hands the
 * oldest one to the race. Left and right feed both the ring and the focus, because whether a race
 * is on is only looked up at that later call. Opened gamepads are held in pads_ until they are
 * unplugged or close_pads runs.
 */
#include "platform/sdl_input.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

#include "common/input_state.hpp"
#include "common/world.hpp"
#include "scenes/game_host.hpp"

namespace skv {

// An earlier close_pads leaves the list empty, so closing again here does nothing.
SdlInput::~SdlInput() {
    close_pads();
}

// Sizes below 1 are raised to 1, because map divides by the window size. Call it again after a
// resize, or pointer positions are scaled by the old sizes.
void SdlInput::set_sizes(int window_w, int window_h, int drawable_w, int drawable_h) {
    window_w_ = float(std::max(window_w, 1));
    window_h_ = float(std::max(window_h, 1));
    drawable_w_ = float(std::max(drawable_w, 1));
    drawable_h_ = float(std::max(drawable_h, 1));
}

// Scales window units to drawing pixels and flips y. With an 800x600 window on a 1600x1200
// surface, (200, 150) becomes x = 200 * 1600 / 800 = 400 and y = 1200 - 150 * 1200 / 600 = 900.
void SdlInput::map(float x, float y, float& px, float& py) const {
    px = x * drawable_w_ / window_w_;
    py = drawable_h_ - y * drawable_h_ / window_h_;  // SDL counts y downward
}

// Each mapped key feeds two readers at once, the race (a lane press, swipe or confirm) and the
// menu focus, without checking which of them is active.
bool SdlInput::key_to_input(SDL_Keycode k, InputState& input) {
    switch (k) {
        case SDLK_LEFT:
        case SDLK_a:
            queue_lane(Lane::left);
            focus_.queue(MenuFocus::Nav::left);
            return true;
        case SDLK_RIGHT:
        case SDLK_d:
            queue_lane(Lane::right);
            focus_.queue(MenuFocus::Nav::right);
            return true;
        case SDLK_UP:
        case SDLK_w:
            input.queue_swipe(SwipeDirection::up);
            focus_.queue(MenuFocus::Nav::up);
            return true;
        case SDLK_DOWN:
        case SDLK_s:
            input.queue_swipe(SwipeDirection::down);
            focus_.queue(MenuFocus::Nav::down);
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            input.press_confirm();  // skips an intro
            focus_.queue(MenuFocus::Nav::press);
            return true;
        default:
            return false;
    }
}

// lanes_ is a ring: the write slot is counted from the head and wraps round. With 8 slots, head 7
// and 2 waiting, the next press lands in slot (7 + 2) % 8 = 1.
void SdlInput::queue_lane(Lane l) {
    if (lane_count_ == lanes_.size()) return;  // a full queue drops the newest press
    lanes_[(lane_head_ + lane_count_) % lanes_.size()] = l;
    ++lane_count_;
}

// The focus is applied on every call, before the early returns, so menus respond even with no lane
// press waiting.
const char* SdlInput::press_lane_button(World& world) {
    focus_.apply(world);
    if (lane_count_ == 0) return nullptr;
    GameHost host(world);
    if (!host.race_on()) {
        // Emptying the count is enough. The head can stay where it is, since queue_lane places new
        // presses relative to it.
        lane_count_ = 0;
        return nullptr;
    }
    // The press leaves the ring before the host is called, so it is used up whatever press_lane
    // returns.
    Lane l = lanes_[lane_head_];
    lane_head_ = (lane_head_ + 1) % lanes_.size();
    --lane_count_;
    return host.press_lane(l == Lane::left ? GameHost::Lane::left : GameHost::Lane::right);
}

void SdlInput::handle(const SDL_Event& e, InputState& input, Actions& actions) {
    float px = 0, py = 0;
    switch (e.type) {
        case SDL_QUIT:
            actions.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) actions.quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as fingers; SDL's mouse copies of them are ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // Mouse and finger share one pointer. Whichever went down first keeps it until its own
            // release, so a second pointer_down never comes in between.
            if (finger_down_ || mouse_down_) break;
            mouse_down_ = true;
            map(float(e.button.x), float(e.button.y), px, py);
            input.pointer_down({px, py});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
            map(float(e.motion.x), float(e.motion.y), px, py);
            input.pointer_move({px, py});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (!mouse_down_) break;
            mouse_down_ = false;
            map(float(e.button.x), float(e.button.y), px, py);
            // The release position is sent as a move first, because pointer_up carries no position
            // of its own.
            input.pointer_move({px, py});
            input.pointer_up();
            break;
        case SDL_FINGERDOWN:
            if (finger_down_ || mouse_down_) break;  // only the first finger counts
            finger_down_ = true;
            finger_ = e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window from the top left, so they
            // scale by the drawable size directly and skip map. On a 1200 pixel high surface, y =
            // 0.25 becomes 0.75 * 1200 = 900.
            input.pointer_down({e.tfinger.x * drawable_w_, (1 - e.tfinger.y) * drawable_h_});
            break;
        case SDL_FINGERMOTION:
            if (!finger_down_ || e.tfinger.fingerId != finger_) break;
            input.pointer_move({e.tfinger.x * drawable_w_, (1 - e.tfinger.y) * drawable_h_});
            break;
        case SDL_FINGERUP:
            if (!finger_down_ || e.tfinger.fingerId != finger_) break;
            finger_down_ = false;
            input.pointer_move({e.tfinger.x * drawable_w_, (1 - e.tfinger.y) * drawable_h_});
            input.pointer_up();
            break;
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            // Alt+Enter has to be caught before key_to_input, which would take it for a confirm.
            if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                if (!e.key.repeat) actions.toggle_fullscreen = true;
            } else if (k == SDLK_F12) {
                if (!e.key.repeat) actions.screenshot = true;
            } else if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) {
                if (!e.key.repeat) input.press_back();
            } else if (!e.key.repeat) {
                // Auto-repeat is filtered out, so holding an arrow key gives one lane press and
                // one focus step instead of filling the ring.
                key_to_input(k, input);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    queue_lane(Lane::left);
                    focus_.queue(MenuFocus::Nav::left);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    queue_lane(Lane::right);
                    focus_.queue(MenuFocus::Nav::right);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    input.queue_swipe(SwipeDirection::up);
                    focus_.queue(MenuFocus::Nav::up);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    input.queue_swipe(SwipeDirection::down);
                    focus_.queue(MenuFocus::Nav::down);
                    break;
                case SDL_CONTROLLER_BUTTON_A:
                    input.press_confirm();
                    focus_.queue(MenuFocus::Nav::press);
                    break;
                case SDL_CONTROLLER_BUTTON_BACK:
                    input.press_back();
                    break;
                default:
                    break;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added pad, `which` is a device index, good only for opening it. The removal
            // event carries the instance id instead, so pads are matched by that.
            if (SDL_IsGameController(e.cdevice.which))
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    // One pad can be announced twice, by open_pads and by SDL's own event. SDL
                    // counts each open, so the list keeps one entry and one reference per pad.
                    bool known =
                        std::any_of(pads_.begin(), pads_.end(), [&](SDL_GameController* p) {
                            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id;
                        });
                    if (known)
                        SDL_GameControllerClose(pad);  // opened twice: drop the extra reference
                    else
                        pads_.push_back(pad);
                }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = pads_.begin(); it != pads_.end(); ++it)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    // Erasing invalidates the iterator, so the loop has to stop here. Instance ids
                    // in the list are unique, so there is no second match to look for.
                    pads_.erase(it);
                    break;
                }
            break;
        default:
            break;
    }
}

// Sends a made-up added event for each pad through handle, so that opening and the duplicate check
// live in one place. That branch touches neither the input nor the actions, so throwaway ones will
// do.
void SdlInput::open_pads() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEADDED;
        e.cdevice.which = i;
        InputState unused;
        Actions none;
        handle(e, unused, none);
    }
}

// Clearing the list keeps closed handles from being matched or closed again later.
void SdlInput::close_pads() {
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
    pads_.clear();
}

}  // namespace skv
