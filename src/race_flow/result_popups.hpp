#pragma once
// The result popup manager: the pause, failed and level-complete popups, one for the whole run.

#include <string>
#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/routine.hpp"
#include "common/ui_text.hpp"

namespace skv {

class World;

class LoadingPopupsManager : public Component {
  public:
    // Half of one blink of the "no video available" notice, in real seconds.
    static constexpr float kBlinkSeconds = 0.5f;

    // One boolean setting of the ad wrapper; candidate i of getRandomPopup is switched by
    // entry i.
    struct BoleanValue {
        std::string Name;
        bool value = false;
        bool defaultValue = false;
    };
    // Values shared by a whole run.
    struct shared {
        Handle<LoadingPopupsManager> _instance;
        std::vector<BoleanValue> _BoleanValues;  // filled by the ad wrapper
    };
    static LoadingPopupsManager* instance(World& w);
    static std::vector<BoleanValue>& boolean_settings(World& w);

    // Settings.
    Handle<GameObject> canvas, adsbackgroundCanvas;
    Handle<GameObject> paused, failed, completed;
    Handle<GameObject> cashObject, overTakesObject, checkPointsObject, starsObject;
    Handle<GameObject> failedTexture, completeTexture;
    Handle<GameObject> checkPointsCleared, checkPointsFailed, starsCleared, starsFailed;
    Handle<UiText> cash, overTakes, checkPoints, totalCheckPoints, stars, totalStars;
    Handle<UiText> cash_caption;  // "CASH", with what this race earned once it earned any
    Handle<GameObject> videoNotAvailableText;
    std::vector<Handle<GameObject>> loadingPopupsMenu, loadingPopupsGamePlay;
    Handle<GameObject> test;

    // Popups.
    void showPause(bool show);
    void showLevelFailed(bool show);
    void showLevelComplete(bool show);
    void disableAll();
    void canvasReset();

    // Buttons: forwarded to the race controller of the running scene.
    void resume();
    void restart();
    void menu();
    void nextLevel();
    void skip() {}

    void videoNotAvailable();
    Routine blink_video_not_available();
    GameObject* getRandomPopup();

    void awake() override;
    OpTable ops() const override;

  private:
    std::vector<Handle<GameObject>> tempList;
};

}  // namespace skv
