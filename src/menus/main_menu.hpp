#pragma once
// The main menu: play, the settings panel with the music and sound switches, links, the
// prize wheel button, the quit dialog, the back key and the bikes riding across it. A press
// clicks through an audio source on the same object, when there is one.

#include <string>
#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class AdsManager;

class menu_start : public Component {
  public:
    // Title of the share sheet.
    static constexpr const char* kShareTitle = "Skarvello";

    Handle<GameObject> Start_bg;      // background, its full-screen image tinted by the quit dialog
    Handle<GameObject> Start_cat;     // the main menu's buttons
    Handle<GameObject> SettingPanel;  // opened and closed by the settings button
    Handle<GameObject> settings_panel;  // carries the "settings_pallet" clip
    Handle<GameObject> PlayBtn;
    Handle<GameObject> ShareGrp;
    Handle<GameObject> daily_deals_cat;  // the prize wheel screen
    Handle<GameObject> next_bg;          // the bike selection screen
    Handle<GameObject> prev_bg;          // the quit dialog's background
    Handle<GameObject> prev_cat;         // the quit dialog's buttons
    Handle<GameObject> music_on, music_off, sound_on, sound_off;
    std::vector<Handle<GameObject>> bikes;
    Handle<GameObject> music_obj;

    // Addresses of the links.
    std::string store_page;
    std::string developer_page;
    std::string social_page;

    // Button operations.
    void settings();
    void CloseSetting();
    void music();
    void sound();
    void share();
    void rate();
    void more();
    void fb_like();
    void move_to_next();
    void daily_deals();
    void quit();
    void quit_yes();
    void quit_no();
    // Other operations.
    void play_bg();
    void stop_bg();
    void deactivate_bikes();
    void activate_bikes();
    void enable_sounds_of_bikes();
    void disable_sounds_of_bikes();
    // The opening steps of the screen.
    void start();

    bool initializer() const { return initializer_; }
    bool settings_open() const { return settings_open_; }

    void update() override;
    OpTable ops() const override;

  private:
    void close_settings_pallet();
    void leave(GameObject* to);
    void set_bike_sounds(bool on);
    void tint_background(float alpha);
    void hide_banner();
    void click();

    bool initializer_ = false;
    bool settings_open_ = false;
    Handle<AdsManager> ads_;  // the ad placement policy, looked up by name until found
};

}  // namespace skv
