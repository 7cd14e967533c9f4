#pragma once
// The race controller on "Canvas handler": pause, the revive offer, the failed and finished
// race, and the ways out of a race.

#include <string>
#include <string_view>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/routine.hpp"
#include "common/ui_button.hpp"
#include "common/ui_image.hpp"
#include "common/ui_text.hpp"

namespace skv {

class World;
class LoadingPopupsManager;

class handle_canvas_while_playing : public Component {
  public:
    // Real seconds the revive offer stays open.
    static constexpr float kReviveSeconds = 5;

    // What the race flow did in this run, kept across scene loads for tools and tests.
    struct race_record {
        std::string outcome = "racing";  // complete, without_*, failed, or racing
        int revives = 0;
        int pauses = 0;
        bool next_level_unlocked = false;
        int unlocked_level = 0;  // the level the last full success unlocked
    };
    // Values shared by a whole run.
    struct shared {
        Handle<handle_canvas_while_playing> instance;
        race_record record;
    };
    static handle_canvas_while_playing* instance(World& w);
    static race_record& record(World& w);
    // The level a scene name's trailing number unlocks next ("Level_3" gives 4), 0 when the
    // name ends in no number.
    static int next_level_number(std::string_view scene_name);

    // Settings.
    Handle<GameObject> play_mode, pause_mode, death_mode, level_complete_mode, next_level_btn;
    Handle<UiButton> PauseButton;
    Handle<GameObject> fireworks, Star_obj_complete, Star_obj_failed, chkpoint_obj_failed;
    Handle<UiText> score_lev_complete, veh_crossed_lev_complete;
    Handle<GameObject> Revive_pallet;
    Handle<UiText> death_message, revive_chances, loading_text;
    Handle<UiImage> Revive_bar;
    Handle<GameObject> player_obj_to_retrive;
    Handle<UiButton> revive_button;  // calls alive_Again; unavailable without a token

    // Operations.
    void Pause_resume();
    void show_retrive_pallet(std::string_view s);
    void alive_Again();
    void WatchVideo();
    void activate_play_mode();
    void level_complete();
    void level_complete_without_stars_obj();
    void level_complete_without_checkpoint_obj();
    void level_complete_without_both_obj();
    void reset();
    void move_to_menu();
    void load_next_level();
    Routine loadingVideo_text();

    static float MapInterval(float val, float srcMin, float srcMax, float dstMin, float dstMax);

    // Read-only views for tests and tools.
    bool revive_offer_open() const { return offer_open_; }
    bool race_over() const { return over_; }

    void on_start() override;
    void update() override;
    OpTable ops() const override;

  private:
    enum class Finish { complete, without_stars, without_checkpoints, without_both };
    void finish(Finish how);
    void death_of_player();
    void reterive();
    void pause();
    void resume();
    void fill_popup_labels();
    void run_time();
    void volume_back();
    void hide_banners();
    void ads(std::string_view operation);
    LoadingPopupsManager* popups() const;
    // An interstitial or a rewarded video covers the race: no game button takes a press.
    bool full_screen_ad() const;
    void show_revive_button();

    double death_hapned_at = 0;
    bool offer_open_ = false;
    bool over_ = false;          // failed or finished: no revive, no pause
    int32_t cash_at_start_ = 0;  // the saved cash when the race began
};

}  // namespace skv
