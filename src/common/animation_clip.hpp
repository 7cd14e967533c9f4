#pragma once
// A clip: keyframed tracks over a length of time, each moving one property of an object.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace skv {

// What a clip does past its end.
enum class WrapMode {
    once,          // stops at the end; the last pose stays
    loop,          // starts over
    ping_pong,     // runs back and forth
    clamp_forever  // keeps playing, holding the last pose
};

// How a key moves on to the next one.
enum class KeyEase {
    linear,
    smooth,  // cubic Hermite with flat ends (smoothstep)
    step     // holds the key's value until the next key
};

// The property a track moves, on the target object or one of its components.
enum class TrackProperty {
    position,     // local position (3 values)
    rotation,     // local Euler angles in degrees (3 values, the short way round)
    scale,        // local scale (3 values)
    active,       // the object's own active flag (1 value, 0 or 1, always stepped)
    color,        // the MeshRenderer's material colour (4 values)
    ui_alpha,     // the alpha of the UiImage and UiText (1 value)
    ui_position,  // the UiRect's anchored position (2 values)
};

using TrackValue = std::array<float, 4>;

struct AnimationKey {
    float time = 0;
    TrackValue value{};
    KeyEase ease = KeyEase::linear;
};

struct AnimationTrack {
    // The target: a child path of '/'-separated names under the animated object; "" is the
    // animated object itself.
    std::string path;
    TrackProperty property = TrackProperty::position;
    std::vector<AnimationKey> keys;  // strictly increasing times

    // The value at a time of the clip (held before the first and after the last key).
    TrackValue sample(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    WrapMode wrap = WrapMode::loop;
    std::vector<AnimationTrack> tracks;

    // The time within [0, length] at which a clip time is sampled.
    float wrap_time(double t) const;
    bool loops() const { return wrap == WrapMode::loop || wrap == WrapMode::ping_pong; }
};

using ClipRef = std::shared_ptr<const AnimationClip>;

// Names and sizes shared by the clip reader and the player.
int value_count(TrackProperty p);
std::string_view property_name(TrackProperty p);
bool property_from_name(std::string_view s, TrackProperty& out);
std::string_view wrap_name(WrapMode w);
bool wrap_from_name(std::string_view s, WrapMode& out);
bool ease_from_name(std::string_view s, KeyEase& out);

// Fraction of the way from one key to the next after easing.
float ease_fraction(KeyEase e, float f);
// Interpolates two values of a property (angles the short way, flags stepped at the middle).
TrackValue mix_values(TrackProperty p, const TrackValue& a, const TrackValue& b, float f);

}  // namespace skv
