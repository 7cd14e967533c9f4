#pragma once
// The rider's clips at waving points and at the finish, and the objectives check that hands
// the finished race to one of the race controller's four outcomes.

#include <string_view>

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class UiText;

class play_animations : public Component {
  public:
    // Settings.
    Handle<GameObject> anim_obj;  // the rider's animated object
    Handle<UiText> star_collected_text, total_star_text;
    Handle<UiText> checkbox_collected_text, total_checkbox_text;

    void race_over_anim();
    void wave();
    void check_constraint();
    void stable_again();

    // The race controller's operation for the objectives met.
    static std::string_view outcome(bool checkpoints_met, bool stars_met);

    OpTable ops() const override;

  private:
    void play(std::string_view clip, std::string_view then);

    bool check_point_objective_status = false;
    bool Star_objective_status = false;
};

}  // namespace skv
