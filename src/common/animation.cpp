/*
 * Plays keyframe clips on an object and those it finds by path, with a fade from one clip to the
 * next. Tracks are bound to channels, one for each object and property, which the clips share so
 * that two of them can blend on the same target. play() and cross_fade() pick the clip in front
 * and pose at once; update() then advances the times, poses through apply() and ends finished
 * fades and clips. While time stands still, a recorded pose is written again in place of sampling.
 * Clip, channel and state indices use -1 for none.
 */
#include "common/animation.hpp"

#include <cmath>
#include <cstring>

#include "common/game_object.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"

namespace skv {

namespace {

// True when every sample of the track is its first key's value: the keys hold the same bits,
// and those are finite and no -0 (a blend adds +0 to them, which keeps exactly such values).
bool holds_still(const AnimationTrack& t) {
    // Without keys there is no first value, and apply() reads the first key of a track marked
    // still.
    if (t.keys.empty()) return false;
    const TrackValue& v = t.keys.front().value;
    for (float f : v)
        if (!std::isfinite(f) || (f == 0 && std::signbit(f))) return false;
    for (const AnimationKey& k : t.keys)
        if (std::memcmp(k.value.data(), v.data(), sizeof(TrackValue)) != 0) return false;
    return true;
}

}  // namespace

// A clip with a known name takes over the old one's slot, so indices such as playing_ stay right
// and its time and speed carry on. Its tracks are bound again on next use.
void Animation::add_clip(ClipRef c) {
    if (!c) return;
    int i = find(c->name);
    if (i >= 0) {
        ClipState& s = states_[size_t(i)];
        s.clip = std::move(c);
        s.bound = false;
        s.channel.clear();
        pose_valid_ = false;
        return;
    }
    states_.push_back({std::move(c), 0, 1, false, {}, {}});
}

// Makes a clip without tracks: playing it moves nothing, but its time runs, and unless it loops it
// stops at `length`.
void Animation::add_clip(std::string name, float length, bool loop) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->wrap = loop ? WrapMode::loop : WrapMode::once;
    add_clip(ClipRef(std::move(c)));
}

int Animation::find(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].clip->name == name) return int(i);
    return -1;
}

const AnimationClip* Animation::clip(size_t i) const {
    return i < states_.size() ? states_[i].clip.get() : nullptr;
}

const AnimationClip* Animation::clip(std::string_view name) const {
    int i = find(name);
    return i < 0 ? nullptr : states_[size_t(i)].clip.get();
}

// An unknown name gives 0, the same as a clip of no length.
float Animation::length(std::string_view name) const {
    const AnimationClip* c = clip(name);
    return c ? c->length : 0;
}

// Cuts to the clip without a blend. An unknown name returns false and leaves the current clip
// running.
bool Animation::play(std::string_view name) {
    int i = find(name);
    if (i < 0) return false;
    // During a fade this does not hold even for the clip in front: play() then drops the fade and
    // starts that clip from 0.
    if (i == playing_ && fade_ == 0) return true;  // already playing: keeps running
    bind_state(states_[size_t(i)]);
    previous_ = -1;
    previous_live_ = false;
    // last_ outlives stop(), so current(), time() and length() still answer for a clip that has
    // ended.
    playing_ = last_ = i;
    states_[size_t(i)].time = 0;
    fade_ = fade_elapsed_ = 0;
    // Poses now, so the objects show the clip's start before the next update().
    apply();
    return true;
}

// Brings the clip in over `fade_seconds`, while the old one runs on behind it. With nothing
// playing, it blends from the values the objects have now.
bool Animation::cross_fade(std::string_view name, float fade_seconds) {
    int i = find(name);
    if (i < 0) return false;
    if (i == playing_) return true;  // already the clip in front: keeps running
    // The negated test sends zero, negative and NaN durations to a plain cut.
    if (!(fade_seconds > 0)) return play(name);
    ClipState& next = states_[size_t(i)];
    bind_state(next);
    // A fade already running leaves its blended pose frozen as the start of this one.
    previous_live_ = playing_ >= 0 && fade_ == 0;
    // Kept for a frozen start too, so previous() can name the clip although it is no longer
    // sampled.
    previous_ = playing_;
    // Saves the present values of both clips' channels, for use where one clip has no track for a
    // channel. It needs the channels bound above and must come before playing_ changes.
    snapshot(next);
    if (playing_ >= 0) snapshot(states_[size_t(playing_)]);
    playing_ = last_ = i;
    next.time = 0;
    fade_ = fade_seconds;
    fade_elapsed_ = 0;
    apply();
    return true;
}

// Writes nothing to the objects, so they keep their last pose.
void Animation::stop() {
    pose_valid_ = false;
    playing_ = -1;
    previous_ = -1;
    previous_live_ = false;
    fade_ = fade_elapsed_ = 0;
}

// During a fade the clip in front counts as playing; the one fading out does not.
bool Animation::is_playing(std::string_view name) const {
    return playing_ >= 0 && states_[size_t(playing_)].clip->name == name;
}

std::string_view Animation::current() const {
    return last_ >= 0 ? std::string_view(states_[size_t(last_)].clip->name) : std::string_view{};
}

std::string_view Animation::previous() const {
    return previous_ >= 0 ? std::string_view(states_[size_t(previous_)].clip->name)
                          : std::string_view{};
}

// The share of the clip in front: 0.1 seconds into a 0.4 second fade gives 0.25, and without a
// fade it is 1.
float Animation::clamp_weight() const {
    return fade_ > 0 ? clamp01(fade_elapsed_ / fade_) : 1.0f;
}

float Animation::time() const {
    return last_ >= 0 ? float(states_[size_t(last_)].time) : 0;
}

// After stop() the time is stored but no pose is written.
void Animation::set_time(float t) {
    if (!std::isfinite(t)) return;
    if (last_ < 0) return;
    states_[size_t(last_)].time = t;
    if (playing_ >= 0) apply();
}

float Animation::length() const {
    return last_ >= 0 ? states_[size_t(last_)].clip->length : 0;
}

// Not wrapped: a looping clip of length 2 at time 5 gives 2.5. A clip without length counts as
// finished, which also avoids dividing by zero.
float Animation::normalized_time() const {
    if (last_ < 0) return 0;
    float len = states_[size_t(last_)].clip->length;
    return len > 0 ? float(states_[size_t(last_)].time / len) : 1.0f;
}

float Animation::time(std::string_view name) const {
    int i = find(name);
    return i < 0 ? 0 : float(states_[size_t(i)].time);
}

void Animation::set_time(std::string_view name, float t) {
    if (!std::isfinite(t)) return;
    int i = find(name);
    if (i < 0) return;
    states_[size_t(i)].time = t;
    // Poses again just when the clip has a part in the present pose; a frozen previous clip has
    // none.
    if (i == playing_ || (i == previous_ && previous_live_)) apply();
}

float Animation::normalized_time(std::string_view name) const {
    int i = find(name);
    if (i < 0) return 0;
    float len = states_[size_t(i)].clip->length;
    return len > 0 ? float(states_[size_t(i)].time / len) : 1.0f;
}

// Half of a 4 second clip sets time 2. A clip of no length stays at 0 for finite input.
void Animation::set_normalized_time(std::string_view name, float n) {
    set_time(name, n * length(name));
}

float Animation::clip_speed(std::string_view name) const {
    int i = find(name);
    return i < 0 ? 0 : states_[size_t(i)].speed;
}

// A negative speed plays the clip backwards; values that are not finite are ignored.
void Animation::set_clip_speed(std::string_view name, float s) {
    int i = find(name);
    if (i >= 0 && std::isfinite(s)) states_[size_t(i)].speed = s;
}

void Animation::bind() {
    for (ClipState& s : states_) bind_state(s);
}

// For use after the objects below have changed. The clips hold indices into channels_, so emptying
// it means unbinding them together; an old index would point at the wrong channel.
void Animation::rebind() {
    pose_valid_ = false;
    channels_.clear();
    for (ClipState& s : states_) {
        s.bound = false;
        s.channel.clear();
    }
    // A frozen fade start refers to the old channels.
    if (fade_ > 0) fade_ = fade_elapsed_ = 0, previous_ = -1, previous_live_ = false;
    bind();
}

// Does nothing for a bound clip, so a track that cannot be bound is logged once per binding, not
// on each pose. `channel` and `still` run parallel to the clip's tracks, with -1 for a track left
// out.
void Animation::bind_state(ClipState& s) {
    if (s.bound) return;
    s.bound = true;
    s.channel.clear();
    s.channel.reserve(s.clip->tracks.size());
    for (const AnimationTrack& t : s.clip->tracks) s.channel.push_back(bind_track(*s.clip, t));
    s.still.assign(s.clip->tracks.size(), 0);
    for (size_t i = 0; i < s.clip->tracks.size(); ++i) s.still[i] = holds_still(s.clip->tracks[i]);
    // A pose writes each track of the clip in front and each channel of the one behind.
    size_t most = channels_.size();
    for (const ClipState& c : states_)
        if (c.bound) most += c.channel.size();
    // Room for the largest pose is set aside here, because write_pose() gives up recording sooner
    // than grow the vector.
    pose_.reserve(most);
}

// Returns the channel's index, or -1 after a warning when the object or the component it needs is
// missing. The clip's other tracks still play.
int Animation::bind_track(const AnimationClip& c, const AnimationTrack& t) {
    GameObject* obj = game_object().find(t.path);
    auto refuse = [&](std::string_view why) {
        std::string line = "Animation on '" + game_object().name() + "': clip '" + c.name +
                           "', track '" + t.path + "' (" + std::string(property_name(t.property)) +
                           "): " + std::string(why) + "; the track is left out";
        world().log().warning(line);
        return -1;
    };
    if (!obj) return refuse("no object at that path");
    Channel ch;
    ch.object = Handle<GameObject>(obj);
    ch.property = t.property;
    switch (t.property) {
        case TrackProperty::color:
            ch.renderer = Handle<MeshRenderer>(obj->get_component<MeshRenderer>());
            if (!ch.renderer) return refuse("the object has no MeshRenderer");
            break;
        case TrackProperty::ui_alpha:
            ch.image = Handle<UiImage>(obj->get_component<UiImage>());
            ch.text = Handle<UiText>(obj->get_component<UiText>());
            if (!ch.image && !ch.text) return refuse("the object has no UiImage or UiText");
            break;
        case TrackProperty::ui_position:
            ch.rect = Handle<UiRect>(obj->get_component<UiRect>());
            if (!ch.rect) return refuse("the object has no UiRect");
            break;
        default:
            break;
    }
    // Reusing the channel is what lets two clips blend on one target. With separate channels they
    // would write it one after the other, and the last would win.
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].property == t.property && channels_[i].object.get() == obj) return int(i);
    channels_.push_back(std::move(ch));
    return int(channels_.size() - 1);
}

// A target that cannot be read starts from zeros, not from a value left by an earlier fade.
void Animation::snapshot(const ClipState& s) {
    for (int c : s.channel)
        if (c >= 0) {
            Channel& ch = channels_[size_t(c)];
            if (!read(ch, ch.from)) ch.from = {};
        }
}

// False means the object or its component is gone. Components a property does not use are set to
// 0.
bool Animation::read(Channel& ch, TrackValue& out) {
    GameObject* o = ch.object.get();
    if (!o) return false;
    out = {};
    switch (ch.property) {
        case TrackProperty::position:
        case TrackProperty::rotation:
        case TrackProperty::scale: {
            Vec3 v = ch.property == TrackProperty::position   ? o->local_position()
                     : ch.property == TrackProperty::rotation ? o->local_euler()
                                                              : o->local_scale();
            out = {v.x, v.y, v.z, 0};
            return true;
        }
        case TrackProperty::active:
            out[0] = o->active_self() ? 1.0f : 0.0f;
            return true;
        case TrackProperty::color:
            if (MeshRenderer* r = ch.renderer.get()) {
                const Color& c = r->material.color;
                out = {c.r, c.g, c.b, c.a};
                return true;
            }
            return false;
        case TrackProperty::ui_alpha:
            // With both an image and a text, the image's alpha is read, while write() sets both.
            if (UiImage* im = ch.image.get())
                out[0] = im->color.a;
            else if (UiText* tx = ch.text.get())
                out[0] = tx->color.a;
            else
                return false;
            return true;
        case TrackProperty::ui_position:
            if (UiRect* r = ch.rect.get()) {
                out = {r->anchored_position.x, r->anchored_position.y, 0, 0};
                return true;
            }
            return false;
    }
    return false;
}

// Tests the targets at each write, since they can be destroyed while a clip plays.
void Animation::write(Channel& ch, const TrackValue& v) {
    GameObject* o = ch.object.get();
    bool wrote = false;
    if (o) {
        switch (ch.property) {
            case TrackProperty::position:
                o->set_local_position({v[0], v[1], v[2]});
                wrote = true;
                break;
            case TrackProperty::rotation:
                o->set_local_euler({v[0], v[1], v[2]});
                wrote = true;
                break;
            case TrackProperty::scale:
                o->set_local_scale({v[0], v[1], v[2]});
                wrote = true;
                break;
            case TrackProperty::active:
                // A value between off (0) and on (1), as a blend can give, counts as active from
                // 0.5 up.
                o->set_active(v[0] >= 0.5f);
                wrote = true;
                break;
            case TrackProperty::color:
                if (MeshRenderer* r = ch.renderer.get()) {
                    r->material.color = {v[0], v[1], v[2], v[3]};
                    wrote = true;
                }
                break;
            case TrackProperty::ui_alpha:
                if (UiImage* im = ch.image.get()) im->color.a = v[0], wrote = true;
                if (UiText* tx = ch.text.get()) tx->color.a = v[0], wrote = true;
                break;
            case TrackProperty::ui_position:
                if (UiRect* r = ch.rect.get()) {
                    r->anchored_position = {v[0], v[1]};
                    wrote = true;
                }
                break;
        }
    }
    if (!wrote && !ch.lost_logged) {
        // Poses are written each frame, so without this flag one lost target would fill the log.
        ch.lost_logged = true;
        world().log().warning("Animation on '" + game_object().name() + "': the target of a " +
                              std::string(property_name(ch.property)) +
                              " track is gone; the track stands still");
    }
}

// Compares times by their bits, so even the smallest change counts and a NaN equals itself.
bool Animation::PoseInputs::operator==(const PoseInputs& o) const {
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    return playing == o.playing && previous == o.previous && previous_live == o.previous_live &&
           same(time, o.time) && same(previous_time, o.previous_time) && same(fade, o.fade) &&
           same(fade_elapsed, o.fade_elapsed);
}

// Gathers what decides a pose, apart from the clips' own content; replacing a clip clears
// pose_valid_ instead.
Animation::PoseInputs Animation::pose_inputs() const {
    PoseInputs in;
    in.playing = playing_;
    in.previous = previous_;
    in.previous_live = previous_live_;
    if (playing_ >= 0) in.time = states_[size_t(playing_)].time;
    if (previous_ >= 0) in.previous_time = states_[size_t(previous_)].time;
    in.fade = fade_;
    in.fade_elapsed = fade_elapsed_;
    return in;
}

// Writes the value to its target and, while recording, keeps it for update() to write again. A
// full list ends the recording, which leaves the pose invalid, but the value is still written.
void Animation::write_pose(int channel, const TrackValue& v) {
    if (recording_) {
        if (pose_.size() < pose_.capacity())
            pose_.push_back({channel, v});
        else
            recording_ = false;
    }
    write(channels_[size_t(channel)], v);
}

// Samples the clip in front, blends it with the start of a running fade and writes the result.
// With `record` the written values are kept as a pose to repeat.
void Animation::apply(bool record) {
    pose_.clear();
    // Cleared before the early return, so an old recording is never taken for the present pose.
    pose_valid_ = false;
    recording_ = false;
    if (playing_ < 0) return;
    recording_ = record;
    // update() compares these with the next frame's inputs to see whether anything moved.
    pose_from_ = pose_inputs();
    ClipState& cur = states_[size_t(playing_)];
    bind_state(cur);  // a clip replaced while it plays
    const AnimationClip& cc = *cur.clip;
    float tc = cc.wrap_time(cur.time);
    // Without a fade the samples go straight to their targets, and still tracks give their first
    // key without being sampled.
    if (fade_ <= 0) {
        for (size_t i = 0; i < cc.tracks.size(); ++i)
            if (int c = cur.channel[i]; c >= 0)
                write_pose(
                    c, cur.still[i] ? cc.tracks[i].keys.front().value : cc.tracks[i].sample(tc));
        pose_valid_ = recording_;
        return;
    }
    // A new number for each blend marks which channel values belong to it, so a, b and done need
    // no clearing beforehand.
    unsigned stamp = ++stamp_;
    for (size_t i = 0; i < cc.tracks.size(); ++i)
        if (int c = cur.channel[i]; c >= 0) {
            Channel& ch = channels_[size_t(c)];
            ch.b = cc.tracks[i].sample(tc);
            ch.has_b = stamp;
        }
    // Stays null for a frozen start: its channels then blend from the values snapshot() saved.
    ClipState* prev = previous_ >= 0 && previous_live_ ? &states_[size_t(previous_)] : nullptr;
    if (prev) {
        bind_state(*prev);
        const AnimationClip& pc = *prev->clip;
        float tp = pc.wrap_time(prev->time);
        for (size_t i = 0; i < pc.tracks.size(); ++i)
            if (int c = prev->channel[i]; c >= 0) {
                Channel& ch = channels_[size_t(c)];
                ch.a = pc.tracks[i].sample(tp);
                ch.has_a = stamp;
            }
    }
    float w = clamp_weight();
    auto mix = [&](int c) {
        if (c < 0) return;
        Channel& ch = channels_[size_t(c)];
        // A channel used by both clips comes up twice; the mark keeps it to one write.
        if (ch.done == stamp) return;
        ch.done = stamp;
        // A side without a track for this channel uses the value saved when the fade began, so the
        // channel moves from there or back to it.
        const TrackValue& a = ch.has_a == stamp ? ch.a : ch.from;
        const TrackValue& b = ch.has_b == stamp ? ch.b : ch.from;
        write_pose(c, mix_values(ch.property, a, b, w));
    };
    for (int c : cur.channel) mix(c);
    // Channels that just the old clip has are mixed here. After a frozen start they are not
    // written and keep their values.
    if (prev)
        for (int c : prev->channel) mix(c);
    pose_valid_ = recording_;
}

// Binds the clips before the first pose, so missing targets are logged at the start and not in the
// middle of the race.
void Animation::on_start() {
    bind();
    if (!autoplay.empty() && !play(autoplay))
        world().log().warning("Animation on '" + game_object().name() + "': no clip '" + autoplay +
                              "' to play");
}

// Moves the times on, poses, then ends what has finished. That order lets the last frame of a fade
// or clip be written before its state is cleared.
void Animation::update() {
    if (playing_ < 0) return;
    const Clock& c = world().clock();
    // Unscaled time keeps a clip running while the game's time scale is 0.
    float dt = (unscaled_time ? c.unscaled_delta_time() : c.delta_time()) * speed;
    ClipState& cur = states_[size_t(playing_)];
    float rate = dt * cur.speed;
    cur.time += rate;
    if (fade_ > 0) {
        if (previous_ >= 0 && previous_live_) {
            ClipState& prev = states_[size_t(previous_)];
            prev.time += dt * prev.speed;
        }
        // The absolute value lets a fade finish when the animation runs backwards. The clip's own
        // speed does not alter the length of the fade.
        fade_elapsed_ += std::fabs(dt);
    }
    const AnimationClip& cl = *cur.clip;
    // The start counts as an end just when running backwards; otherwise a clip would stop on a
    // frame where its time is still 0.
    bool ended =
        cl.wrap == WrapMode::once && (cur.time >= cl.length || (rate < 0 && cur.time <= 0));
    // Sets the time exactly on the end, so the last pose does not depend on frame length: 1.99 +
    // 0.02 in a 2 second clip becomes 2.
    if (ended) cur.time = cur.time <= 0 && rate < 0 ? 0 : cl.length;
    // Even a frame of no time writes the pose, which puts back values that other code has changed
    // meanwhile.
    if (dt == 0 && pose_inputs() == pose_from_) {
        // Nothing moved since the last pose (game time stands): the same writes again, kept
        // from the first such frame on.
        if (pose_valid_)
            for (const Written& p : pose_) write(channels_[size_t(p.channel)], p.value);
        else
            apply(true);
    } else {
        apply();
    }
    // The pose above already had full weight, as the weight is clamped at 1, so dropping the fade
    // causes no jump for the clip in front.
    if (fade_ > 0 && fade_elapsed_ >= fade_)
        fade_ = fade_elapsed_ = 0, previous_ = -1, previous_live_ = false;
    if (ended) stop();  // a clip played once stops at its end, its last pose kept
}

}  // namespace skv
