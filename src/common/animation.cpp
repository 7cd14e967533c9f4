#include "common/animation.hpp"

#include <cmath>

#include "common/world.hpp"

namespace skv {

void Animation::add_clip(std::string name, float length, bool loop) {
    clips.push_back({std::move(name), length, loop});
}

int Animation::find(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return int(i);
    return -1;
}

const AnimationClip* Animation::clip(std::string_view name) const {
    int i = find(name);
    return i < 0 ? nullptr : &clips[size_t(i)];
}

bool Animation::play(std::string_view name) {
    int i = find(name);
    if (i < 0) return false;
    if (i == playing_ && fade_ == 0) return true;  // already playing: keeps running
    previous_ = -1;
    playing_ = last_ = i;
    time_ = 0;
    fade_ = fade_elapsed_ = 0;
    return true;
}

bool Animation::cross_fade(std::string_view name, float fade_seconds) {
    int i = find(name);
    if (i < 0) return false;
    if (i == playing_) return true;  // already the clip in front: keeps running
    previous_ = playing_;
    playing_ = last_ = i;
    time_ = 0;
    fade_ = fade_seconds > 0 ? fade_seconds : 0;
    fade_elapsed_ = 0;
    return true;
}

void Animation::stop() {
    playing_ = -1;
    previous_ = -1;
    fade_ = 0;
}

bool Animation::is_playing(std::string_view name) const {
    return playing_ >= 0 && clips[size_t(playing_)].name == name;
}

std::string_view Animation::current() const {
    return last_ >= 0 ? std::string_view(clips[size_t(last_)].name) : std::string_view{};
}

std::string_view Animation::previous() const {
    return previous_ >= 0 ? std::string_view(clips[size_t(previous_)].name) : std::string_view{};
}

float Animation::normalized_time() const {
    if (last_ < 0) return 0;
    float len = clips[size_t(last_)].length;
    return len > 0 ? time_ / len : 1.0f;
}

void Animation::update() {
    if (playing_ < 0) return;
    const Clock& c = world().clock();
    float dt = (unscaled_time ? c.unscaled_delta_time() : c.delta_time()) * speed;
    time_ += dt;
    if (fade_ > 0) {
        fade_elapsed_ += dt;
        if (fade_elapsed_ >= fade_) fade_ = fade_elapsed_ = 0, previous_ = -1;
    }
    const AnimationClip& cl = clips[size_t(playing_)];
    if (time_ >= cl.length) {
        if (cl.loop && cl.length > 0)
            time_ = std::fmod(time_, cl.length);
        else {
            time_ = cl.length;
            playing_ = -1;  // a clip played once stops at its end
        }
    }
}

}  // namespace skv
