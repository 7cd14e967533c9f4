#pragma once
// The advertising and analytics network behind the ad wrapper: requests, shows and hides ads,
// and hands their callbacks to the game on the main thread when polled.

#include <string>
#include <string_view>
#include <vector>

namespace skv {

class World;

enum class AdKind : unsigned char { banner_top, banner_bottom, rect, interstitial, rewarded };

constexpr std::string_view ad_kind_name(AdKind k) {
    switch (k) {
        case AdKind::banner_top:
            return "banner_top";
        case AdKind::banner_bottom:
            return "banner_bottom";
        case AdKind::rect:
            return "rect";
        case AdKind::interstitial:
            return "interstitial";
        case AdKind::rewarded:
            return "rewarded";
    }
    return "unknown";
}
inline constexpr int kAdKinds = 5;

// One ad asked of the provider; 0 is no ad.
using AdId = int;

// What the provider tells the game, always from AdProvider::poll on the main thread.
class AdListener {
  public:
    virtual ~AdListener() = default;
    virtual void ad_loaded(AdId id, AdKind kind) = 0;
    virtual void ad_failed(AdId id, AdKind kind, std::string_view reason) = 0;
    virtual void ad_opened(AdId id, AdKind kind) = 0;
    virtual void ad_clicked(AdId id, AdKind kind) = 0;
    virtual void ad_closed(AdId id, AdKind kind) = 0;
    // The viewer earned the reward of a rewarded ad.
    virtual void ad_reward(AdId id, AdKind kind) = 0;
};

// The named settings of the provider's configuration service: the remote value and the value
// the game is configured with when no remote value comes.
struct AdRemoteValues {
    template <class T>
    struct Named {
        std::string name;
        T value{};
        T default_value{};
    };
    std::vector<Named<bool>> booleans;
    std::vector<Named<float>> floats;
    std::vector<Named<std::string>> strings;
};

class AdProvider {
  public:
    virtual ~AdProvider() = default;
    // Starts the network for the app's identifier with the player's consent to personalised
    // ads.
    virtual void start(World& world, std::string_view app_id, bool consent) = 0;
    // Starts loading an ad; ad_loaded or ad_failed follows from a later poll.
    virtual AdId request(World& world, AdKind kind) = 0;
    virtual bool loaded(AdId id) const = 0;
    // Banners and the rectangle become visible; interstitials and rewarded ads take the screen.
    virtual void show(World& world, AdId id) = 0;
    virtual void hide(World& world, AdId id) = 0;
    virtual void destroy(World& world, AdId id) = 0;
    // Advances loads and shown ads by the world's real time; delivers the due callbacks.
    virtual void poll(World& world, AdListener& listener) = 0;
    // Records an analytics event.
    virtual void log_event(World& world, std::string_view name) = 0;
    virtual const AdRemoteValues& remote_values() const = 0;
    // Opens the network's own diagnostics screen.
    virtual void show_test_suite(World& world) = 0;
};

// The provider of one world, set by the platform; none: no ad ever loads.
struct AdServices {
    AdProvider* provider = nullptr;
};

}  // namespace skv
