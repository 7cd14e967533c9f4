#pragma once
// The ad wrapper: drives the ad provider and the analytics client for the whole run; banners,
// the rectangle banner, interstitials, the rewarded video that earns a revive token.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/ad_provider.hpp"
#include "common/component.hpp"
#include "common/game_object.hpp"
#include "race_flow/result_popups.hpp"

namespace skv {

class World;
class handle_canvas_while_playing;

class adsManager : public Component, public AdListener {
  public:
    static constexpr const char* kSkipped = "On Rewarded Video Skipped";
    // The rectangle banner's size in reference pixels.
    static constexpr int kRectWidth = 240, kRectHeight = 200;
    // Real seconds before a failed request is retried when no float setting names a delay.
    static constexpr float kDefaultRetrySeconds = 10;

    // The named settings: the remote value and the value of the wrapper's own settings.
    using BoleanValue = LoadingPopupsManager::BoleanValue;
    struct FloatValue {
        std::string Name;
        float value = 0;
        float defaultValue = 0;
    };
    struct StringValue {
        std::string Name;
        std::string value;
        std::string defaultValue;
    };
    // Values shared by a whole run.
    struct Statics {
        Handle<adsManager> _instance;
        std::vector<FloatValue> FloatValues;
        std::vector<StringValue> StringValues;
        std::array<int, kAdKinds> shown{};  // ads shown per kind
        std::array<int, kAdKinds> requests{};
    };
    static adsManager* Instance(World& w);
    static std::vector<BoleanValue>& _BoleanValues(World& w);
    static std::vector<FloatValue>& FloatValues(World& w);
    static std::vector<StringValue>& StringValues(World& w);
    static const Statics& counts(World& w) { return statics(w); }

    // Settings: the wrapper's own values of the named settings (replaced by the provider's
    // when it configures them), identifiers, and the debug switch.
    std::vector<BoleanValue> booleans;
    std::vector<FloatValue> floats;
    std::vector<StringValue> strings;
    std::string app_id = "skarvello-house";
    bool debug = false;
    // The wrapper's current banner as the race controller hides it (a child object).
    Handle<GameObject> myBannerView;

    // Operations the game calls.
    void ShowBannerAd();
    void ShowBannerAdBottom();
    void HideBannerAd();
    void ShowRectBannerAd();
    void HideRectBannerAd();
    void ShowInterstitialAd();
    void ShowRewardedVideoAd();
    void LogEvent(std::string_view name);
    void ShowMediationTestSuite();
    // The player accepted the privacy notice: the network hears of the consent at once.
    void consent_given();

    // The value of a named float setting, or `fallback` when none is named so.
    float float_value(std::string_view name, float fallback) const;
    bool banner_top() const { return top_; }
    bool banner_loaded() const { return banner_loaded_; }
    bool banner_visible() const { return banner_visible_; }
    bool rect_wanted() const { return rect_wanted_; }
    bool rect_visible() const { return rect_visible_; }
    bool interstitial_ready() const;
    bool rewarded_ready() const;
    // A rewarded video is on the screen (the revive countdown holds meanwhile).
    bool rewarded_showing() const { return rewarded_shown_ != 0; }
    // An interstitial or a rewarded video covers the game.
    bool full_screen_showing() const { return interstitial_shown_ != 0 || rewarded_shown_ != 0; }

    void awake() override;
    void on_start() override;
    void update() override;
    OpTable ops() const override;

    // Provider callbacks.
    void ad_loaded(AdId id, AdKind kind) override;
    void ad_failed(AdId id, AdKind kind, std::string_view reason) override;
    void ad_opened(AdId id, AdKind kind) override;
    void ad_clicked(AdId id, AdKind kind) override;
    void ad_closed(AdId id, AdKind kind) override;
    void ad_reward(AdId id, AdKind kind) override;

  private:
    static Statics& statics(World& w);
    AdProvider* provider() const;
    AdId request(AdKind kind);
    void shown(AdKind kind);
    void banner(bool top);
    void hide_banner_view();
    void set_area(std::string_view which, bool on);
    void debug_line(const std::string& line);
    void request_interstitials();

    bool kept_ = false;  // this copy is the run's one wrapper
    // Banners: the position of the last request, the current and the previous banner.
    bool top_ = false;
    AdId current_ = 0, previous_ = 0, shown_banner_ = 0;
    bool banner_loaded_ = false, banner_visible_ = false;
    // The rectangle banner.
    AdId rect_ = 0;
    bool rect_wanted_ = false, rect_loaded_ = false, rect_visible_ = false;
    // Two interstitials kept loading; the rewarded video; real times of due retries (< 0: none).
    std::array<AdId, 2> interstitials_{};
    AdId interstitial_shown_ = 0;
    AdId rewarded_ = 0, rewarded_shown_ = 0;
    bool rewarded_earned_ = false;
    bool reward_for_race_ = false;
    Handle<handle_canvas_while_playing> reward_race_;
    double retry_interstitial_ = -1, retry_rewarded_ = -1, retry_rect_ = -1;
};

}  // namespace skv
