#pragma once
// The player's rig for the ride tests, built from the race scene's own rig parts, with
// recorders standing in for the in-race sounds and the tint panel.

#include <string>
#include <string_view>
#include <vector>

#include "common/box_collider.hpp"
#include "common/ui_image.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "ride/contact_flags.hpp"
#include "ride/fuel_tank.hpp"
#include "ride/gesture_help.hpp"
#include "ride/lane_control.hpp"
#include "ride/path_mover.hpp"
#include "ride/speed_and_lean.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {

// Records the clip requests that reach the object tagged "Sound".
class SoundLog : public Component {
  public:
    struct Call {
        std::string op;
        int clip;
    };
    std::vector<Call> calls;
    int engine_normal = -1;  // last value of the engine pitch switch, -1 before any

    void play_player_action_sound(int i) { calls.push_back({"action", i}); }
    void play_game_play_commentry(int i) { calls.push_back({"commentary", i}); }
    void play_something_got_commentry(int i) { calls.push_back({"pickup", i}); }
    void play_engine_sound_normal(int on) { engine_normal = on; }
    int count(std::string_view op, int clip) const;
    std::vector<int> clips(std::string_view op) const;
    OpTable ops() const override;
};

// Records what reaches the full-screen tint panel.
class PanelLog : public Component {
  public:
    Vec3 color{-1, -1, -1};
    int locks = 0, fades = 0;
    void assign_color(Vec3 c) { color = c; }
    void lock_transparent() { ++locks; }
    void make_transparent() { ++fades; }
    OpTable ops() const override;
};

struct RigOptions {
    std::vector<Vec3> points;  // default: a long straight along z
    std::vector<std::string> names;
    float speed = 0;
    bool trailing_parent = false;  // the bike's parent trails the carrier, as in a race
    bool tutorial = false;         // the boost and slow-motion tutorial on the HUD
};

// The carrier "player_carrier" (or the trailing "bike_parent") holds fueling; the bike
// "Player" holds the speed controller, lane control and the contact handler, its leaning body
// is "heavy_parnt" (`body`); "Cam_follow" (`cam`) sits under the bike.
class RideRig {
  public:
    explicit RideRig(const RigOptions& o = {});

    World w;
    GameObject* path = nullptr;
    GameObject* carrier = nullptr;
    GameObject* bike_parent = nullptr;
    GameObject* bike = nullptr;
    GameObject* body = nullptr;   // "heavy_parnt", the leaning body
    GameObject* heavy = nullptr;  // under the body: where the bike's model goes
    GameObject* cam = nullptr;
    GameObject* sound_obj = nullptr;
    GameObject* panel = nullptr;
    GameObject* nitro = nullptr;
    GameObject* boost_pallet = nullptr;
    GameObject* slow_pallet = nullptr;
    GameObject* boost_hand = nullptr;
    GameObject* slow_hand = nullptr;
    GameObject* boost_anim = nullptr;
    GameObject* slow_anim = nullptr;
    hoMove* mover = nullptr;
    player_speed_and_bend* psb = nullptr;
    swipe* sw = nullptr;
    ContactFlags* col = nullptr;  // the contact handler's flags
    BoxCollider* box = nullptr;
    fueling* fuel = nullptr;
    SoundLog* sounds = nullptr;
    PanelLog* tint = nullptr;
    help_boost_slowdown* help = nullptr;
    GameObject* play_cat = nullptr;
    GameObject* help_main = nullptr;
    GameObject* page_boost = nullptr;
    GameObject* page_slow = nullptr;
    GameObject* hud_boost = nullptr;
    GameObject* hud_slow = nullptr;
    UiImage* boost_bar = nullptr;
    UiImage* slow_bar = nullptr;
    UiImage* boost_icon = nullptr;
    UiImage* slow_icon = nullptr;
    UiText* boost_count = nullptr;
    UiText* slow_count = nullptr;

    SavedStore& store() { return w.store(); }
    void frames(int n) { run_frames(w, n); }
    // Steps whole frames until `seconds` of real time have passed.
    void real_seconds(double seconds) { frames(int(seconds * 60 + 0.5)); }

    // Gestures, one frame per event; `lift` also steps the frame without touches.
    void press(Vec2 p);
    void drag(Vec2 p);
    void lift();
    void gesture(Vec2 from, Vec2 to);
    void swipe_right(float len = 200) { gesture({640, 360}, {640 + len, 360}); }
    void swipe_left(float len = 200) { gesture({640, 360}, {640 - len, 360}); }
    void swipe_up(float len = 200) { gesture({640, 300}, {640, 300 + len}); }
    void swipe_down(float len = 200) { gesture({640, 400}, {640, 400 - len}); }
    // Steps until the tank runs dry (at most ten minutes).
    void run_until_dry() {
        for (int i = 0; i < 36000 && fuel->enabled(); ++i) frames(1);
    }
    // Lets a slide finish.
    void settle() { frames(40); }

    float lane_x() const { return bike->local_position().x; }
};

}  // namespace skv::test
