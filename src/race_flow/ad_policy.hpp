#pragma once
// The ad placement policy: which banners go where at each moment of play, the interstitial
// half a second later, the analytics events, and the privacy notice accepted once.

#include <string>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/routine.hpp"

namespace skv {

class World;

class AdsManager : public Component {
  public:
    // Real seconds of the policy's waits.
    static constexpr float kInterstitialDelay = 0.5f;
    static constexpr float kBannerDelay = 1;
    static constexpr float kEventDelay = 2;
    static constexpr float kAcceptanceWait = 0.01f;

    struct Statics {
        Handle<AdsManager> _instance;
    };
    // The run's one policy; the first one in the loaded scenes when none is kept yet.
    static AdsManager* Instance(World& w);

    // Settings.
    Handle<GameObject> bannerArea, bannerBottomArea, rectArea, privacyPanel;
    std::string privacy_policy_url = "https://skarvello.example/privacy";

    void showBanner(int isTop);
    void hideBanner();
    void showRectBanner();
    void hideRectAd();
    void ShowInterstitail();
    // An interstitial asked for and not yet shown is given up (a resume; a scene change
    // gives it up by itself).
    void cancel_interstitial() { ++interstitial_turn_; }
    void LevelPause();
    void LevelComplete();
    void LevelFailed();
    void LevelQuit();
    void ShowRewardedVideoADS();
    void giveReward() {}
    bool isPrivacyPolicyAccepted() const;
    void viewPrivacyPolicy();
    void acceptPrivacyPolicy();

    void awake() override;
    void on_start() override;
    void update() override;
    OpTable ops() const override;

  private:
    Routine interstitial_routine(int turn, int scene_loads);
    Routine banner_routine();
    Routine event_routine();
    Routine acceptance_routine();
    // The first opening of the main menu in the run: the notice or the banner routine.
    void menu_opened();
    void hide_bottom_then_top();
    void set_main_menu(bool on);
    // Ads wait for the notice: nothing is requested before it has been accepted.
    bool allowed() const;

    bool menu_seen_ = false;
    int interstitial_turn_ = 0;  // moves on at every cancel
};

}  // namespace skv
