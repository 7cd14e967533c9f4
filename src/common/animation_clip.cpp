/*
 * Turns a running clip time into a track's value and maps enumerators to and from their text
 * names. A clip time is first folded into the clip's length by wrap_time; sample then finds the
 * two keys around it, eases the fraction between them and lets mix_values interpolate. No state is
 * kept between calls.
 */
#include "common/animation_clip.hpp"

#include <algorithm>
#include <cmath>

#include "common/math.hpp"

namespace skv {

namespace {

// Each name sits at the index of its enumerator, because lookups cast between the two; a change of
// order must be made on both sides.
constexpr std::string_view kPropertyNames[] = {"position", "rotation", "scale",      "active",
                                               "color",    "ui_alpha", "ui_position"};
constexpr std::string_view kWrapNames[] = {"once", "loop", "ping_pong", "clamp_forever"};
constexpr std::string_view kEaseNames[] = {"linear", "smooth", "step"};

template <class E, size_t N>
bool from_name(const std::string_view (&names)[N], std::string_view s, E& out) {
    // An unknown name leaves out untouched.
    for (size_t i = 0; i < N; ++i)
        if (names[i] == s) {
            out = E(i);
            return true;
        }
    return false;
}

}  // namespace

int value_count(TrackProperty p) {
    switch (p) {
        case TrackProperty::position:
        case TrackProperty::rotation:
        case TrackProperty::scale:
            return 3;
        case TrackProperty::color:
            return 4;
        case TrackProperty::ui_position:
            return 2;
        case TrackProperty::active:
        case TrackProperty::ui_alpha:
            return 1;
    }
    return 1;
}

std::string_view property_name(TrackProperty p) {
    return kPropertyNames[size_t(p)];
}
bool property_from_name(std::string_view s, TrackProperty& out) {
    return from_name(kPropertyNames, s, out);
}
std::string_view wrap_name(WrapMode w) {
    return kWrapNames[size_t(w)];
}
bool wrap_from_name(std::string_view s, WrapMode& out) {
    return from_name(kWrapNames, s, out);
}
bool ease_from_name(std::string_view s, KeyEase& out) {
    return from_name(kEaseNames, s, out);
}

float ease_fraction(KeyEase e, float f) {
    f = clamp01(f);
    switch (e) {
        case KeyEase::linear:
            return f;
        case KeyEase::smooth:
            return f * f * (3 - 2 * f);
        case KeyEase::step:
            return 0;
    }
    return f;
}

TrackValue mix_values(TrackProperty p, const TrackValue& a, const TrackValue& b, float f) {
    if (p == TrackProperty::active) return f >= 0.5f ? b : a;
    TrackValue out = a;
    int n = value_count(p);
    // Slots past n keep a's values. Angles are not wrapped afterwards: 350 to 10 at one half gives
    // 360.
    for (int i = 0; i < n; ++i)
        out[size_t(i)] = p == TrackProperty::rotation
                             ? a[size_t(i)] + delta_angle(a[size_t(i)], b[size_t(i)]) * f
                             : a[size_t(i)] + (b[size_t(i)] - a[size_t(i)]) * f;
    return out;
}

TrackValue AnimationTrack::sample(float t) const {
    if (keys.empty()) return {};
    if (!(t > keys.front().time)) return keys.front().value;  // NaN too
    if (t >= keys.back().time) return keys.back().value;
    // First key after t; keys.front().time < t < keys.back().time.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const AnimationKey& k) { return v < k.time; });
    const AnimationKey& k1 = *next;
    const AnimationKey& k0 = *(next - 1);
    // Flags ignore their key's ease, so they change exactly at a key, not at the halfway switch of
    // mix_values.
    KeyEase e = property == TrackProperty::active ? KeyEase::step : k0.ease;
    if (e == KeyEase::step) return k0.value;
    // The search gives k0.time <= t < k1.time, so the divisor is above zero.
    float f = (t - k0.time) / (k1.time - k0.time);
    return mix_values(property, k0.value, k1.value, ease_fraction(e, f));
}

float AnimationClip::wrap_time(double t) const {
    // Also keeps a zero length out of fmod, which would return NaN.
    if (length <= 0) return 0;
    double len = length;
    switch (wrap) {
        case WrapMode::once:
        case WrapMode::clamp_forever:
            return float(std::clamp(t, 0.0, len));
        case WrapMode::loop: {
            // fmod keeps the sign of t: with length 2, -0.5 becomes 1.5, and exactly 2 gives 0.
            double r = std::fmod(t, len);
            return float(r < 0 ? r + len : r);
        }
        case WrapMode::ping_pong: {
            // One period is there and back: with length 2, time 3 folds to 1.
            double r = std::fmod(t, 2 * len);
            if (r < 0) r += 2 * len;
            return float(r <= len ? r : 2 * len - r);
        }
    }
    return 0;
}

}  // namespace skv
