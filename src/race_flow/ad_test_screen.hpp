#pragma once
// The ad test screen ("test"): buttons that call the ad wrapper directly, and a switch that shows
// an object when the first remote boolean setting is on.

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class ads_test : public Component {
  public:
    Handle<GameObject> remoteobje;

    void bannerShow();
    void bannerhide();
    void interstitialshow();
    void rewardedVideo();
    void ShowMediationTestSuite();
    void Remoteconfigurationbtn();

    OpTable ops() const override;
};

}  // namespace skv
