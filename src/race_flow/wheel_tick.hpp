#pragma once
// The prize wheel's ticking: its sound restarts whenever a peg passes the pointer.

#include <vector>

#include "common/audio_source.hpp"
#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class play_tik_tik : public Component {
  public:
    // How much farther than the first peg's distance at start a peg still counts as passing.
    static constexpr float kThresholdMargin = 0.95f;

    // Settings.
    std::vector<Handle<GameObject>> objs;  // the wheel's pegs
    Handle<GameObject> distance_from;      // the pointer
    bool play_tik_tik_sound = false;       // ticking on; set by the wheel

    // The wheel's switch by name: 0 stops the ticking, anything else starts it.
    void set_play_tik_tik_sound(int on) { play_tik_tik_sound = on != 0; }
    float threshold() const { return min_distt_threshold; }

    void on_start() override;
    void update() override;
    OpTable ops() const override;

  private:
    float min_distt_threshold = 0;
    Handle<AudioSource> source;
};

}  // namespace skv
