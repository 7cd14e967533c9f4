#pragma once
// An animation player: clips by name, played at once or cross-faded.

#include <string>
#include <string_view>
#include <vector>

#include "common/component.hpp"

namespace skv {

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = true;
};

class Animation : public Component {
  public:
    std::vector<AnimationClip> clips;
    float speed = 1;
    bool unscaled_time = false;  // runs while the game stands still

    void add_clip(std::string name, float length, bool loop = true);
    const AnimationClip* clip(std::string_view name) const;
    // False when there is no clip of that name.
    bool play(std::string_view name);
    bool cross_fade(std::string_view name, float fade_seconds = 0.3f);
    void stop();

    bool is_playing() const { return playing_ >= 0; }
    bool is_playing(std::string_view name) const;
    // The clip playing (or last played), empty before any.
    std::string_view current() const;
    float time() const { return time_; }
    void set_time(float t) { time_ = t; }
    float normalized_time() const;
    // Weight of the current clip while a cross-fade runs (1 when none).
    float blend() const { return fade_ > 0 ? fade_elapsed_ / fade_ : 1.0f; }
    std::string_view previous() const;

    void update() override;

  private:
    int find(std::string_view name) const;
    int playing_ = -1, last_ = -1, previous_ = -1;
    float time_ = 0, fade_ = 0, fade_elapsed_ = 0;
};

}  // namespace skv
