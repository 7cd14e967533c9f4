#pragma once
// Shows the static hurdles at two of six sites and names the traffic waypoints around them so
// that vehicles of the blocked lane swerve; the sites are drawn again at the re-adjust point.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class hurdle_Enable_disable : public Component {
  public:
    static constexpr int kSites = 6;
    static constexpr float kReach = 10;       // units to the re-adjust point
    static constexpr float kRearm = 10;       // seconds before the point works again
    static constexpr int kFirstDrawMin = 12;  // r / 6 picks the site; both ends included
    static constexpr int kDrawMin = 6;
    static constexpr int kDrawMax = 36;

    // Settings, in declared order.
    std::vector<Handle<GameObject>> h_1, h_2, h_3, h_4, h_5, h_6;  // traffic waypoints per site
    std::array<Handle<GameObject>, kSites> ambulance_hurdle;
    std::array<Handle<GameObject>, kSites> cones;
    Handle<GameObject> readjust_using_this_obj;
    Handle<GameObject> player;
    Handle<GameObject> readjust_checkpoint_gen_time;  // carries create_check_point
    Handle<GameObject> re_adjust_fueling;             // carries fuel_generation
    bool activate_hurdel = true;

    void re_adjust();
    void abc();

    // The sites in use (1 to 6).
    int first_site() const { return ist; }
    int second_site() const { return second; }
    // Which lane a site blocks.
    static int blocked_lane(int site) { return site == 3 || site == 6 ? 3 : 1; }

    void on_start() override;
    void update() override;
    OpTable ops() const override;

  private:
    std::vector<Handle<GameObject>>& site(int k);
    int choose(int from);
    void show(int k);
    void mark(int k);
    void clear(int k);
    void report();

    int ist = 0, second = 0;
    bool again_flag = false;
    // Each site's waypoint names as the scene gave them ("r", "l" in bends), put back on clearing.
    std::array<std::vector<std::string>, kSites> own_names_;
};

}  // namespace skv
