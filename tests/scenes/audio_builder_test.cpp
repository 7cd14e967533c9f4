// The race scene's sound: the object tagged "Sound" with its sources and clip tables.

#include <gtest/gtest.h>

#include "race_flow/intro_switch.hpp"

#include <string>

#include "common/audio_source.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/race_sounds.hpp"
#include "ride/path_mover.hpp"
#include "scenes/active_race.hpp"
#include "scenes/audio_builder.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

// Loaded on the first call and shared by all the cases. A load error counts as a failure of the
// test that happens to call first.
const LevelList& shipped_levels() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

// Null both for a missing child and for a child without an AudioSource, so callers need one check
// for the two.
AudioSource* source(GameObject& sound, const char* child) {
    GameObject* o = sound.find(child);
    return o ? o->get_component<AudioSource>() : nullptr;
}

TEST(AudioBuilder, EveryRaceHasItsSoundsEngineAndMusicAsTheSettingsSay) {
    struct Case {
        int sound, music;
    };
    // The settings are stored the other way round: 0 is on and 1 is off. {1, 0} therefore expects
    // a silent engine with the music playing, and {0, 1} the opposite, which shows that neither
    // setting reaches into the other.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}})
        for (const auto& level : shipped_levels()) {
            SCOPED_TRACE("Level_" + std::to_string(level->number) + " Sound " +
                         std::to_string(c.sound) + " Music " + std::to_string(c.music));
            World w;
            // Stored before the scene loads, so that the race starts with them.
            w.store().set_int(keys::Sound, c.sound);
            w.store().set_int(keys::Music, c.music);
            SceneCatalog::register_scenes(w, shipped_levels());
            handle_intro_and_play::ist_time(w) = false;  // as after a restart: no intro
            ASSERT_TRUE(w.load_scene_now(SceneCatalog::level_scene_name(level->number)));
            w.step(1.0 / 60);
            GameObject* sound = w.find_with_tag("Sound");
            ASSERT_NE(sound, nullptr);
            auto* s = sound->get_component<sounds>();
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->player.get(), w.statics<ActiveRace>().live()->carrier.get());
            // The table sizes are pinned: adding a clip means changing the count here too.
            EXPECT_EQ(s->clip.size(), 4u);
            EXPECT_EQ(s->game_play_clip.size(), 6u);
            EXPECT_EQ(s->got_somthing_sound_obj_clip.size(), 10u);
            AudioSource* engine = source(*sound, "engine_sound");
            ASSERT_NE(engine, nullptr);
            EXPECT_EQ(engine->clip, "engine");
            EXPECT_TRUE(engine->loop);
            EXPECT_EQ(engine->is_playing(), c.sound == 0);
            // These sources need only exist; whether they play is left open.
            for (const char* name : {"action_sound", "game_play_sound", "got_somthing_sound"})
                EXPECT_NE(source(*sound, name), nullptr) << name;
            GameObject* music_object = w.find("race_music");
            // Looked up by name in the whole world, unlike the engine, which must be found under
            // the Sound object.
            ASSERT_NE(music_object, nullptr);
            AudioSource* music = music_object->get_component<AudioSource>();
            ASSERT_NE(music, nullptr);
            EXPECT_TRUE(music->loop);
            EXPECT_EQ(music->is_playing(), c.music == 0);
        }
}

}  // namespace
}  // namespace skv
