#pragma once
// The intro's scripted sequence: the rider rolls in, the camera cuts twice, the race begins.

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class player_intro_anim : public Component {
  public:
    static constexpr float kStartSpeed = 0.9f;

    Handle<GameObject> anim_obj;                     // plays "start", "slow_run" and "boom_boom"
    Handle<GameObject> cam_follow;                   // the intro's camera-follow object
    Handle<GameObject> intro_gameplay_switcher_obj;  // carries handle_intro_and_play
    bool level_1_intro = false;                      // the full scripted sequence

    void on_start() override;
    void start_move();
    void move_cam_follow();
    void boom_boom_anim();
    void Load();

    OpTable ops() const override;

  private:
    void play(const char* clip);
};

}  // namespace skv
