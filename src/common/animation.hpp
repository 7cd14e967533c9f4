#pragma once
// An animation player: clips by name, played at once or cross-faded, moving their targets.
//
// Each clip track is bound once to its target (the object at the track's path and the
// component its property needs) when the player starts, or when a clip added later is first
// played; steady playback allocates nothing. A track whose target is missing is logged once
// and left out. A cross-fade blends the pose of the clip in front with the pose of the one
// before it (or, for properties only one of them moves, with the value the property had when
// the fade began).

#include <string>
#include <string_view>
#include <vector>

#include "common/animation_clip.hpp"
#include "common/component.hpp"
#include "common/handle.hpp"

namespace skv {

class GameObject;
class MeshRenderer;
class UiImage;
class UiRect;
class UiText;

class Animation : public Component {
  public:
    float speed = 1;             // multiplies every clip's own speed
    bool unscaled_time = false;  // runs in real time, so it moves while the game stands still
    std::string autoplay;        // a clip played when the player starts ("" none)

    // Adds a clip, or replaces the clip of the same name.
    void add_clip(ClipRef clip);
    // A clip without tracks (it keeps time only).
    void add_clip(std::string name, float length, bool loop = true);

    // Clips in the order they were added.
    size_t clip_count() const { return states_.size(); }
    const AnimationClip* clip(size_t i) const;
    const AnimationClip* clip(std::string_view name) const;
    // A clip's length in seconds, 0 when there is no clip of that name.
    float length(std::string_view name) const;

    // False when there is no clip of that name. Playing the clip already in front keeps it
    // running.
    bool play(std::string_view name);
    bool cross_fade(std::string_view name, float fade_seconds = 0.3f);
    void stop();

    bool is_playing() const { return playing_ >= 0; }
    bool is_playing(std::string_view name) const;
    // The clip playing (or last played), empty before any.
    std::string_view current() const;
    // The clip being faded out while a cross-fade runs, else empty.
    std::string_view previous() const;
    // Weight of the current clip while a cross-fade runs (1 when none).
    float blend() const { return fade_ > 0 ? clamp_weight() : 1.0f; }

    // Time of the current clip (a looping clip's time keeps counting past its length).
    float time() const;
    void set_time(float t);
    float length() const;
    float normalized_time() const;
    // The same for a clip by name; unknown names read 0 and are ignored.
    float time(std::string_view name) const;
    void set_time(std::string_view name, float t);
    float normalized_time(std::string_view name) const;
    void set_normalized_time(std::string_view name, float n);
    // A clip's own playing speed (1 unless set); kept across plays.
    float clip_speed(std::string_view name) const;
    void set_clip_speed(std::string_view name, float s);

    // Binds every clip's tracks to their targets (done by on_start); rebind() forgets the
    // bindings first, for a tree whose objects were replaced.
    void bind();
    void rebind();

    void on_start() override;
    void update() override;

  private:
    struct Channel {
        Handle<GameObject> object;
        TrackProperty property = TrackProperty::position;
        Handle<MeshRenderer> renderer;
        Handle<UiImage> image;
        Handle<UiText> text;
        Handle<UiRect> rect;
        TrackValue from{}, a{}, b{};
        unsigned has_a = 0, has_b = 0, done = 0;
        bool lost_logged = false;
    };
    struct ClipState {
        ClipRef clip;
        double time = 0;
        float speed = 1;
        bool bound = false;
        std::vector<int> channel;  // per track; -1 when its target is missing
        // Per track: every key holds the same value, which every sample then returns.
        std::vector<unsigned char> still;
    };
    // One write of the last pose made, kept so that a frame in which no clip moves writes
    // the same pose again without sampling it.
    struct Written {
        int channel;
        TrackValue value;
    };

    int find(std::string_view name) const;
    void bind_state(ClipState& s);
    int bind_track(const AnimationClip& clip, const AnimationTrack& track);
    void snapshot(const ClipState& s);
    // Writes the pose of the clips' times; `record` keeps the writes in pose_.
    void apply(bool record = false);
    bool read(Channel& ch, TrackValue& out);
    void write(Channel& ch, const TrackValue& v);
    void write_pose(int channel, const TrackValue& v);
    float clamp_weight() const;

    std::vector<ClipState> states_;
    std::vector<Channel> channels_;
    int playing_ = -1, last_ = -1, previous_ = -1;
    bool previous_live_ = false;  // the faded-out clip still plays (else its pose is frozen)
    float fade_ = 0, fade_elapsed_ = 0;
    unsigned stamp_ = 0;
    // What the last apply() was made from: while these hold the same bits, apply() would
    // write pose_ again.
    struct PoseInputs {
        int playing = -1, previous = -1;
        bool previous_live = false;
        double time = 0, previous_time = 0;
        float fade = 0, fade_elapsed = 0;
        bool operator==(const PoseInputs& o) const;
    };
    PoseInputs pose_inputs() const;
    std::vector<Written> pose_;  // the writes of the last apply()
    PoseInputs pose_from_;
    bool recording_ = false;   // apply() is keeping its writes
    bool pose_valid_ = false;  // pose_ holds every write of the last apply()
};

}  // namespace skv
