#pragma once
// Lane control on the bike: horizontal swipes slide it between the three lanes, vertical
// swipes spend boost and slow-motion charges.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/math.hpp"
#include "ride/lane_spacing.hpp"
#include "ride/step_order.hpp"

namespace skv {

class UiImage;
class UiText;
class player_speed_and_bend;

class swipe : public Component {
  public:
    // Sideways offsets of the three lanes in the bike parent's space.
    static constexpr float kLaneOffset = kLaneSpacing;

    // Lane settings.
    float swape_distt = 50;  // minimum swipe length in screen pixels
    Handle<GameObject> rotation_obj;

    // Boost and slow-motion settings.
    Handle<GameObject> nitro;
    Handle<GameObject> speed_up_down_panel;  // full-screen tint, carries panel_color
    Handle<GameObject> sound_obj;            // carries the in-race sounds
    Handle<GameObject> boost_motion_pallet, slow_motion_pallet;
    Handle<UiImage> boost_motion_bar, slow_motion_bar;
    Handle<UiImage> boost_motion_image, slow_motion_image;
    Handle<UiText> boost_motion_counter, slow_motion_counter;
    Handle<GameObject> boost_hand, slow_motion_hand;
    Handle<GameObject> boost_animated_obj, slow_motion_animated_obj;

    // Lane requests. The swipe forms block further swipes until the slide ends; a refused
    // request leaves a running slide alone; a request made while time stands is dropped.
    void move_left();
    void move_right();
    void move_left_btn();
    void move_right_btn();
    // One frame of the sideways slide.
    void swape_player();

    // Effects.
    void move_fast();
    void move_slow();
    void move_normal();
    void got_boost_pickup();
    void got_slowmotion_pickup();
    void deactive();
    void counter_val_and_color();
    void get_slow_motion_boost_val();
    void show_boost_hand();
    void show_slowmotion_hand();
    void disable_boost_hand();
    void disable_slowmotion_hand();
    static float MapInterval(float val, float srcMin, float srcMax, float dstMin, float dstMax);

    // Read-only views of the state.
    float target_offset() const { return move_pos; }
    int lane() const { return track_num; }
    bool sliding() const { return move; }
    bool sliding_right() const { return move_towards_right; }
    bool swipes_blocked() const { return wait_for_touch_again; }
    int lane_step() const { return step; }
    int slow_motion_step_bonus() const { return step_increase_in_slow_motion; }
    int motion() const { return motion_type; }
    bool in_normal() const { return in_normal_state; }
    bool vertical_armed() const { return can_get_new_state; }
    double effect_started_at() const { return motion_disturbed_at; }
    float effect_length() const { return timer_speed; }
    Vec3 camera_target() const { return cam_new_position; }
    Vec2 swipe_direction() const { return current_swipe_dir; }

    void awake() override;
    void update() override;
    int update_order() const override { return step_order::lanes; }
    OpTable ops() const override;

  private:
    void read_touch();
    void vertical_gesture();
    void request_right(bool block);
    void request_left(bool block);
    bool time_held() const;
    void effect_step();
    void ease_camera();
    void sound(std::string_view operation, int clip);
    void show(const Handle<GameObject>& o, bool on);
    player_speed_and_bend* speed_controller() const;

    // Lane state.
    Vec2 start_point, end_point, current_swipe_dir;
    float move_pos = 0;
    int track_num = 2;
    bool move = false;
    bool move_towards_right = false;
    bool wait_for_touch_again = false;
    bool touch_seen_begin = false;  // the current touch began while this component watched
    int step = 45;
    int step_increase_in_slow_motion = 0;

    // Effect state.
    int motion_type = 0;
    bool in_normal_state = true;
    double motion_disturbed_at = 0;  // real seconds since start-up
    float timer_speed = 0;
    bool can_get_new_state = true;
    Vec3 cam_new_position{0, 0, 2.5f};
    Handle<GameObject> cam_follow;
};

}  // namespace skv
