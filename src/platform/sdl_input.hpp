#pragma once
// Turns SDL events into the world's input: mouse drags and the first finger become the first
// touch; left/right (arrows, A/D, the d-pad) press the lane buttons; up/down (arrows, W/S,
// the d-pad) become vertical swipes; Escape, Backspace and the gamepad's back button the back
// key. On menus and standing races the arrows and the d-pad move the buttons' focus and
// Enter, Space or the pad's A press the focused button. Positions are pixels of the drawing
// surface with the origin at the bottom left.

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <array>
#include <cstddef>
#include <vector>

#include "platform/menu_focus.hpp"

namespace skv {

class InputState;
class World;

class SdlInput {
  public:
    // Window requests that the events carry.
    struct Actions {
        bool quit = false;
        bool toggle_fullscreen = false;
        bool screenshot = false;
    };

    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Mouse positions come in window units; the drawing surface may have more pixels.
    void set_sizes(int window_w, int window_h, int drawable_w, int drawable_h);
    void handle(const SDL_Event& e, InputState& input, Actions& actions);
    // Opens the gamepads present now (later ones arrive as events).
    void open_pads();
    void close_pads();

    // Before a world step: calls the lane button pressed first since the last step, by name on
    // the bike's dresser, as an on-screen lane button does. One press per step; presses made
    // while no race is loaded are dropped. Returns the operation called, or null.
    const char* press_lane_button(World& world);
    size_t lane_presses_pending() const { return lane_count_; }
    // The buttons' focus, moved by the same keys.
    MenuFocus& focus() { return focus_; }

  private:
    enum class Lane : unsigned char { left, right };
    void map(float x, float y, float& px, float& py) const;
    bool key_to_input(SDL_Keycode k, InputState& input);
    bool key_to_focus(SDL_Keycode k);
    void queue_lane(Lane l);

    float window_w_ = 1, window_h_ = 1, drawable_w_ = 1, drawable_h_ = 1;
    bool mouse_down_ = false;
    bool finger_down_ = false;
    SDL_FingerID finger_ = 0;
    std::vector<SDL_GameController*> pads_;
    std::array<Lane, 8> lanes_{};  // presses waiting for a step, oldest first
    size_t lane_head_ = 0, lane_count_ = 0;
    MenuFocus focus_;
};

}  // namespace skv
