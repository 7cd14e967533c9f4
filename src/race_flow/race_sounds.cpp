/*
 * Plays the race's engine sound and its clips, and counts what was started. The engine's pitch
 * follows the player's speed through a divisor that steps up and down like gears, unless a boost
 * pins it. The clip methods all go through play, which checks the index, the sound setting and
 * whether the source is busy before played records the start.
 */
#include "race_flow/race_sounds.hpp"

#include <string>

#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/sound_counts.hpp"
#include "ride/path_mover.hpp"

namespace skv {

namespace {

AudioSource* source_of(const Handle<GameObject>& obj) {
    GameObject* o = obj.get();
    return o ? o->get_component<AudioSource>() : nullptr;
}

}  // namespace

OpTable sounds::ops() const {
    static constexpr OpEntry table[] = {
        op<&sounds::play_player_action_sound>(ops::play_player_action_sound),
        op<&sounds::play_game_play_commentry>(ops::play_game_play_commentry),
        op<&sounds::play_something_got_commentry>(ops::play_something_got_commentry),
        op<&sounds::set_play_engine_sound_normal>(ops::play_engine_sound_normal),
        op<&sounds::abc>(ops::abc),
    };
    return table;
}

// The stored value is a mute flag: anything but 0 means silence.
bool sounds::sound_off() {
    return keys::read_int(world().store(), keys::Sound) != 0;
}

void sounds::on_start() {
    sound_down_flag = false;
    val = kFirstDivisor;
    Engine_sound = source_of(Engine_sound_obj);
    GameObject* p = player.get();
    hm = p ? p->get_component<hoMove>() : nullptr;
    if (!sound_off()) {
        play_engine_sound_normal = true;
        if (AudioSource* e = Engine_sound.get()) {
            e->play();
            played(Channel::engine, 0, e->clip);
        }
    }
    action_source = source_of(action_sound);
    game_play_source = source_of(game_play_sound);
    got_somthing_sound_obj_source = source_of(got_somthing_sound_obj);
    // The opening commentary, clip 0, is scheduled by name, so abc has to stay in the ops table.
    invoke(ops::abc, 1);
}

// The divisor moves at most one step a frame, and the new value counts from the next frame. At
// speed 120 the pitch is 120 / 40 = 3, so the divisor becomes 55 and the pitch about 2.18. At
// speed 80 that gives 1.45, which brings back 40 and a pitch of 2. While a boost holds the pitch,
// the divisor stays as it was.
void sounds::update() {
    AudioSource* e = Engine_sound.get();
    if (!play_engine_sound_normal) {
        if (e) e->pitch = kBoostPitch;
        return;
    }
    const hoMove* m = hm.get();
    float pitch = (m ? m->speed : 0.0f) / float(val);
    if (e) e->pitch = pitch;
    if (pitch > kUpshiftAbove) {
        sound_down_flag = true;
        val += kDivisorStep;
    } else if (pitch < kDownshiftBelow && sound_down_flag && val >= kFirstDivisor + kDivisorStep) {
        val -= kDivisorStep;
    }
}

void sounds::play_player_action_sound(int i) {
    play(action_source, clip, i, Channel::action);
}

void sounds::play_game_play_commentry(int i) {
    play(game_play_source, game_play_clip, i, Channel::game_play);
}

void sounds::play_something_got_commentry(int i) {
    play(got_somthing_sound_obj_source, got_somthing_sound_obj_clip, i, Channel::pickup);
}

void sounds::abc() {
    play_game_play_commentry(0);
}

void sounds::play(Handle<AudioSource>& source, const std::vector<std::string>& clips, int i,
                  Channel channel) {
    AudioSource* s = source.get();
    if (!s) return;
    // An index beyond the scene's array plays nothing and leaves a warning.
    if (i < 0 || size_t(i) >= clips.size()) {
        world().log().warning("sounds: no clip " + std::to_string(i) + " among the " +
                              std::to_string(clips.size()) + " of the " +
                              std::string(SoundCounts::kSources[size_t(channel)]) + " source");
        return;
    }
    s->clip = clips[size_t(i)];
    // A request made while the source is still playing is dropped, not queued, and is not counted.
    if (sound_off() || s->is_playing()) return;
    s->play();
    played(channel, i, s->clip);
}

void sounds::played(Channel channel, int index, std::string_view clip_name) {
    // The channel's number indexes both played and kSources, so the order of the enum must match
    // theirs.
    size_t c = size_t(channel);
    ++world().statics<SoundCounts>().played[c];
    world()
        .event("sound")
        .text("source", SoundCounts::kSources[c])
        .integer("index", index)
        .text("clip", clip_name);
}

}  // namespace skv
