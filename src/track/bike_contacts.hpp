#pragma once
// The bike's contact handler: pickups, hurdles, traffic hits and health.

#include <array>
#include <string_view>

#include "common/game_object.hpp"
#include "ride/contact_flags.hpp"

namespace skv {

class Animation;
class BoxCollider;
class SavedStore;
class deaactive_health_patch;
class fueling;

class colission : public ContactFlags {
  public:
    static constexpr int kVibrateMs = 100;
    static constexpr int kStuntScore = 300;
    static constexpr int kCashScore = 10;     // added to the saved "Score" per coin
    static constexpr float kStarEffect = 1;   // seconds the star effect shows
    static constexpr float kStuntBanner = 2;  // seconds the stunt banner shows
    static constexpr float kFuelStep = 0.1f;
    static constexpr float kFade = 0.15f;  // cross-fade between rider clips

    // The pickup tags in the order they are tested.
    static constexpr std::array<std::string_view, 11> kTags{
        "Revive", "Stunt",       "Boost", "Slow_motion",   "Check_point", "Fuel",
        "Shield", "Health_pack", "Star",  "Static_hurdle", "Cash"};

    int health = 0;
    Handle<GameObject> StartParticle;
    Handle<GameObject> play_death_sound_obj;
    Handle<GameObject> health_pallet;
    Handle<GameObject> game_play_sound;
    Handle<GameObject> anim_obj;
    Handle<GameObject> fuel_from_canvas;
    Handle<GameObject> shield;
    Handle<GameObject> score_of_stunt;
    Handle<GameObject> homove_obj, bike, biker, del;  // kept for the scene; nothing reads them

    // Full health from the saved "Health": 10, 8, or 6 for any other value.
    static int full_health(const SavedStore& store);

    void get_health_bar();
    void stable_again();
    void DisableStarParticle();
    void deactive_fuel_from_canvas();
    void deactive_Stunt_score();
    void play_retrive_anim();
    void retrive();

    // Counts of the run, for tools.
    bool armed() const { return armed_; }
    int traffic_hits() const { return traffic_hits_; }
    // Pickups taken per tag of kTags (the hurdle's entry counts unshielded and shielded hits).
    const std::array<int, kTags.size()>& pickups() const { return pickups_; }
    int pickups(std::string_view tag) const;

    void on_start() override;
    void update() override;
    void on_trigger_enter(GameObject& other) override;
    OpTable ops() const override;

  private:
    void contact(GameObject& obj, int row);
    void traffic(GameObject& obj);
    void rider_clip(std::string_view clip);
    void react(std::string_view clip);
    void die(std::string_view cause);
    void vibrate();
    void lose_shield();
    void remove_pickup(GameObject& obj);
    void count(int row, GameObject& obj);
    void pickup_sound(const Handle<GameObject>& on, int clip);
    void action_sound(int clip);
    void show_for(const Handle<GameObject>& o, std::string_view call, float seconds);
    // The object of a contract name; a missing one is logged once.
    GameObject* contract_object(std::string_view name, unsigned bit);
    deaactive_health_patch* bar() const;
    fueling* tank() const;
    Animation* rider() const;
    int lane() const;

    bool armed_ = false;        // get_health_bar has been called: contacts count
    bool death_known_ = false;  // the death flag as this component last saw it
    unsigned missing_logged_ = 0;
    int traffic_hits_ = 0;
    std::array<int, kTags.size()> pickups_{};
};

}  // namespace skv
