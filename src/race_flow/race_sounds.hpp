#pragma once
// The race's sound: an engine pitched by the speed, and three sources playing clips by index.

#include <string>
#include <string_view>
#include <vector>

#include "common/audio_source.hpp"
#include "common/component.hpp"
#include "common/game_object.hpp"
#include "ride/sound_clips.hpp"  // the clip indexes, by name
#include "ride/step_order.hpp"

namespace skv {

class hoMove;

class sounds : public Component {
  public:
    // The engine pitch while a boost holds it, and the divisor's limits and step.
    static constexpr float kBoostPitch = 2.75f;
    static constexpr float kUpshiftAbove = 2.25f;
    static constexpr float kDownshiftBelow = 1.85f;
    static constexpr int kFirstDivisor = 40;
    static constexpr int kDivisorStep = 15;

    // Settings.
    Handle<GameObject> player;  // carries the path mover whose speed drives the engine pitch
    Handle<GameObject> Engine_sound_obj;
    Handle<GameObject> action_sound;
    std::vector<std::string> clip;  // player action clips
    Handle<GameObject> game_play_sound;
    std::vector<std::string> game_play_clip;
    Handle<GameObject> got_somthing_sound_obj;
    std::vector<std::string> got_somthing_sound_obj_clip;
    bool play_engine_sound_normal = false;

    void play_player_action_sound(int i);
    void play_game_play_commentry(int i);
    void play_something_got_commentry(int i);
    // The boost's switch of the engine pitch, by name: 0 holds it high, anything else
    // lets it follow the speed.
    void set_play_engine_sound_normal(int on) { play_engine_sound_normal = on != 0; }
    void abc();

    // The engine pitch's speed divisor, and whether it has been raised.
    int divisor() const { return val; }
    bool shifted_up() const { return sound_down_flag; }

    void on_start() override;
    void update() override;
    int update_order() const override { return step_order::audio; }
    OpTable ops() const override;

  private:
    enum class Channel { engine, action, game_play, pickup };
    void play(Handle<AudioSource>& source, const std::vector<std::string>& clips, int i,
              Channel channel);
    void played(Channel channel, int index, std::string_view clip_name);
    bool sound_off();

    Handle<AudioSource> Engine_sound, action_source, game_play_source,
        got_somthing_sound_obj_source;
    Handle<hoMove> hm;
    int val = kFirstDivisor;
    bool sound_down_flag = false;
};

}  // namespace skv
