#pragma once
// A sound player on an object; the platform mixer plays what it asks for.

#include <cstdint>
#include <string>
#include <vector>

#include "common/component.hpp"

namespace skv {

class AudioSource : public Component {
  public:
    static constexpr ComponentKind kind_id = ComponentKind::audio_source;
    AudioSource() : Component(kind_id) {}

    std::string clip;  // the name of a clip of the audio bank
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool play_on_awake = false;

    void play();
    void stop();
    // A one-off sound over whatever plays.
    void play_one_shot(const std::string& clip_name, float volume_scale = 1);
    bool is_playing() const { return playing_; }
    // Counts plays, so that the mixer sees every new start.
    uint32_t play_serial() const { return serial_; }
    // Set by the mixer: how far the clip has played, and when a clip played once has ended.
    float time = 0;
    void mark_finished() { playing_ = false; }

    void awake() override;
    void on_disable() override { playing_ = false; }
    void on_destroy() override { playing_ = false; }

    // One-shots waiting for the mixer.
    struct OneShot {
        std::string clip;
        float volume;
    };
    std::vector<OneShot> one_shots;

  private:
    bool playing_ = false;
    uint32_t serial_ = 0;
};

// Global listener volume and pause, one per world.
struct AudioListenerState {
    float volume = 1;
    bool paused = false;
};

}  // namespace skv
