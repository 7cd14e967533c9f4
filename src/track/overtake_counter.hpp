#pragma once
// Counts a heavy traffic vehicle as overtaken the moment the player gets in front of it while
// close by: points, cash, the points label, and the vehicle sent ahead again.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "ride/step_order.hpp"

namespace skv {

class UiText;

class set_forward_if_crossed_by_player : public Component {
  public:
    static constexpr float kReach = 25;      // units between vehicle and player
    static constexpr int kPoints = 10;       // overtake points per overtake
    static constexpr int kCash = 80;         // added to the saved "Score" per overtake
    static constexpr float kLabelSoon = 6;   // seconds before "abc" once the help was seen
    static constexpr float kLabelLate = 20;  // seconds before "abc" on a first race

    // The counters shared by every vehicle of a race (one copy per world).
    struct Shared {
        int score = 0;            // overtake points
        int vehicle_crossed = 0;  // overtakes
    };
    static Shared& shared(World& w);

    Handle<GameObject> player;     // tagged "Player", found when first enabled
    Handle<UiText> score_textbox;  // the label on the object tagged "score"

    void abc();

    void on_start() override;
    void update() override;
    int update_order() const override { return step_order::traffic; }
    OpTable ops() const override;

  private:
    bool flag = false;       // counted, and the player has not fallen behind since
    bool check_now = false;  // the points label has been found
};

}  // namespace skv
