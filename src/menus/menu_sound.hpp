#pragma once
// The menu screens' short sounds: a one-off clip on the screen's own audio source, played
// only while the sound effects are switched on.

#include <string>

#include "common/audio_source.hpp"
#include "common/game_object.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"

namespace skv {

class MenuSound {
  public:
    // Clips of the audio bank.
    static inline const std::string click = "click", coin = "coin", denied = "denied", win = "win",
                                    start = "charge";

    static void play(GameObject& screen, const std::string& clip) {
        if (keys::read_int(screen.world().store(), keys::Sound) != 0) return;
        if (auto* a = screen.get_component<AudioSource>(); a && a->is_active_and_enabled())
            a->play_one_shot(clip);
    }
};

}  // namespace skv
