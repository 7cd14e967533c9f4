#pragma once
// The offline ad network: the game's own promotions (a bike to buy, a level to unlock, the
// prize wheel) drawn as banners, a rectangle, a full-screen interstitial closable after a few
// seconds and a rewarded "video" with a countdown. Loads take time and can fail as the
// settings say; analytics go to the local log.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/ad_provider.hpp"
#include "common/game_object.hpp"
#include "formats/ads_settings_file.hpp"

namespace skv {

class AnalyticsSink;
class HouseAdView;
class UiButton;
class UiText;

class HouseAdProvider : public AdProvider {
  public:
    explicit HouseAdProvider(AdsSettings settings = {});

    // Analytics events also go to this log (none: events only).
    void set_analytics(AnalyticsSink* log) { analytics_ = log; }
    AdsSettings& settings() { return settings_; }
    const AdsSettings& settings() const { return settings_; }

    void start(World& world, std::string_view app_id, bool consent) override;
    AdId request(World& world, AdKind kind) override;
    bool loaded(AdId id) const override;
    void show(World& world, AdId id) override;
    void hide(World& world, AdId id) override;
    void destroy(World& world, AdId id) override;
    void poll(World& world, AdListener& listener) override;
    void log_event(World& world, std::string_view name) override;
    const AdRemoteValues& remote_values() const override { return settings_.named; }
    void show_test_suite(World& world) override;

    // What a player sees, for tests and tools.
    size_t ads_alive() const { return ads_.size(); }
    bool consent() const { return consent_; }
    bool full_screen_on() const;

    // The layouts of the ads (content/ui/NAME.toml).
    static constexpr const char* kBannerLayout = "ads_banner";
    static constexpr const char* kRectLayout = "ads_rect";
    static constexpr const char* kInterstitialLayout = "ads_interstitial";
    static constexpr const char* kRewardedLayout = "ads_rewarded";
    static constexpr const char* kDiagnosticsLayout = "ads_diagnostics";

  private:
    enum class Call : unsigned char { loaded, failed, opened, clicked, closed, reward };
    struct Due {
        AdId id;
        AdKind kind;
        Call call;
        const char* reason;
    };
    struct Ad {
        AdId id = 0;
        AdKind kind = AdKind::banner_bottom;
        double ready_at = 0;
        bool settled = false, ok = false;
        bool open = false;  // a full-screen ad on the screen
        double opened_at = 0;
        int promo = 0;
        int shown_seconds = -1;
        Vec2 art_position;
        Handle<GameObject> view;
        Handle<HouseAdView> control;
        Handle<UiText> countdown;
        // The game's buttons this full-screen ad made inert while it shows.
        std::vector<Handle<UiButton>> captured;
    };
    Ad* find(AdId id);
    const Ad* find(AdId id) const;
    bool build_view(World& world, Ad& ad);
    void animate(World& world, Ad& ad, double now);
    void close(Ad& ad, bool rewarded);
    // A full-screen ad is modal: the buttons beneath it take no press until it closes.
    static void capture_buttons(World& world, Ad& ad);
    static void release_buttons(Ad& ad);

    AdsSettings settings_;
    AnalyticsSink* analytics_ = nullptr;
    std::mt19937_64 random_;
    bool consent_ = false;
    std::string app_id_;
    AdId next_id_ = 1;
    int next_promo_ = 0;
    std::vector<Ad> ads_;
    std::vector<Due> due_, delivering_;
    Handle<HouseAdView> diagnostics_;
};

}  // namespace skv
