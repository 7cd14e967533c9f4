#pragma once
// A pulsing image; with at_intro_seen each pulse moves a countdown row on.

#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class UiImage;

class play_bth_heartbeat : public Component {
  public:
    float change = 1;            // alpha per second
    bool at_intro_seen = false;  // the pulses drive the countdown
    std::vector<Handle<GameObject>> three_two_one;

    void awake() override;
    void on_start() override;
    void update() override;
    int shown() const { return num; }

  private:
    Handle<UiImage> image_;
    float a = 0, r = 1, g = 1, b = 1;
    bool dec_alpha = false, inc_alpha = false;
    int num = 0;
};

}  // namespace skv
