#pragma once
// A small adapter on the ad test screen: normal time, the ad policy found, and two buttons that
// forward to the policy.

#include <string>

#include "common/component.hpp"

namespace skv {

class adInitialize : public Component {
  public:
    // Identifiers of the ad networks (settings).
    std::string admob_app_id = "house-app";
    std::string unity_game_id = "house-game";

    void hideAdmobBanner();
    void showAdmobInterstitial();

    void awake() override;
    OpTable ops() const override;
};

}  // namespace skv
