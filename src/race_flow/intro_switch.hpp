#pragma once
// Chooses at the start of a race scene between its intro and its game play, and switches over.

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class handle_intro_and_play : public Component {
  public:
    // Values of one run shared by the race scenes it loads.
    struct Statics {
        bool ist_time = true;  // the next race scene plays its intro
        int intros_played = 0;
        bool intro_showing = false;  // an intro group is shown now
    };
    static bool& ist_time(World& w);

    Handle<GameObject> track;
    Handle<GameObject> intro;
    Handle<GameObject> game_play;

    void awake() override;
    void on_start() override;
    void update() override;
    void on_destroy() override;
    void Swtich_play_intro();

    // True while the intro group is shown.
    bool intro_showing() const { return intro_showing_; }

    OpTable ops() const override;

  private:
    bool intro_showing_ = false;
    bool ad_hold_ = false;  // the intro waits under a full-screen ad
    void hold_for_ad(bool on);
};

}  // namespace skv
