#include "scenes/audio_builder.hpp"

#include <string>
#include <vector>

#include "common/audio_source.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/race_sounds.hpp"
#include "ride/sound_clips.hpp"
#include "scenes/race_rig.hpp"

namespace skv {

namespace {

// Hit, crash, boost, slow motion.
constexpr std::string_view kActions[] = {"hit", "crash", "boost", "slowmo"};
// Welcome, start, another lap, last lap, finish, boost.
constexpr std::string_view kGamePlay[] = {"commentary_welcome", "commentary_start",
                                          "commentary_lap",     "commentary_last_lap",
                                          "commentary_finish",  "commentary_boost"};
// Checkpoint, star, health, shield, fuel, revive token, charge, no boost, no slow motion, stunt.
constexpr std::string_view kPickups[] = {
    "commentary_checkpoint", "commentary_star",  "commentary_health", "commentary_shield",
    "commentary_fuel",       "commentary_token", "commentary_charge", "commentary_no_boost",
    "commentary_no_slowmo",  "commentary_stunt"};

// The lists follow the clip indexes the callers name.
static_assert(kActions[race_clip::action::slow_motion] == "slowmo");
static_assert(kGamePlay[race_clip::commentary::boost] == "commentary_boost");
static_assert(kPickups[race_clip::pickup::stunt] == "commentary_stunt");

// Makes owned strings of the views, one for each entry and in the same order, since the clips are
// addressed by index.
std::vector<std::string> names(std::span<const std::string_view> from) {
    return {from.begin(), from.end()};
}

// A separate object for each source lets the sounds have their own volume and clip.
GameObject& source_object(World& world, GameObject& parent, const char* name, float volume) {
    GameObject& o = world.create_object(name, &parent);
    o.add_component<AudioSource>().volume = volume;
    return o;
}

}  // namespace

// The span points at a constant table that lives as long as the program, so callers may keep it.
std::span<const std::string_view> race_action_clips() {
    return kActions;
}
std::span<const std::string_view> race_game_play_clips() {
    return kGamePlay;
}
std::span<const std::string_view> race_pickup_clips() {
    return kPickups;
}

void build_audio(World& world, RaceRig& rig) {
    GameObject* sound = world.find_with_tag("Sound");
    if (!sound) {
        sound = &world.create_object("Sound");
        sound->set_tag("Sound");
    }
    GameObject& engine = source_object(world, *sound, "engine_sound", 0.3f);
    AudioSource& e = *engine.get_component<AudioSource>();
    e.clip = "engine";
    e.loop = true;
    GameObject& action = source_object(world, *sound, "action_sound", 0.9f);
    GameObject& game_play = source_object(world, *sound, "game_play_sound", 1.0f);
    GameObject& pickup = source_object(world, *sound, "got_somthing_sound", 0.85f);

    sounds& s = sound->add_component<sounds>();
    s.player = rig.carrier;
    s.Engine_sound_obj = &engine;
    s.action_sound = &action;
    s.clip = names(kActions);
    s.game_play_sound = &game_play;
    s.game_play_clip = names(kGamePlay);
    s.got_somthing_sound_obj = &pickup;
    s.got_somthing_sound_obj_clip = names(kPickups);
}

void build_race_music(World& world) {
    // The race's tune loops under everything, from the intro on, unless the player switched
    // the music off; built before the game-play group, which the intro keeps inactive.
    GameObject& music = world.create_object("race_music");
    AudioSource& m = music.add_component<AudioSource>();
    m.volume = 0.3f;
    m.clip = "race_music";
    m.loop = true;
    m.play_on_awake = keys::read_int(world.store(), keys::Music) == 0;
}

}  // namespace skv
