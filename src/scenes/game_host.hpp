#pragma once
// What the window's backends and the command line ask of a running game: whether a race is
// on, its lane buttons, its popups and their buttons, the intro skip and a run's start flags.

#include <vector>

namespace skv {

class Handle_child_Behavior;
class SavedStore;
class UiButton;
class World;

class GameHost {
  public:
    enum class Lane : unsigned char { left, right };

    explicit GameHost(World& world) : world_(&world) {}

    // A race's bike is in the scene and awake, so its lane buttons take presses.
    bool race_on() const;
    // Presses a lane button of the race's bike, as its on-screen button does. Returns the
    // operation called ("swap_left" or "swap_right"), or null when no race is on.
    const char* press_lane(Lane lane);
    // A race that stands (paused, or a result popup over it) or offers a revive: its popup's
    // buttons wait for a press.
    bool popup_open() const;
    bool revive_offer_open() const;
    // The shown buttons that take a press, in creation order: the open popup's, or those of
    // the menu on screen; never an ad's.
    std::vector<UiButton*> buttons() const;
    // A game's button shown on screen that a press reaches; an ad's buttons take only taps.
    static bool takes_press(const UiButton* b);

    // Before a race scene loads: it starts with its game play, without the intro.
    void skip_intro();

    // A run's start flags, set on its store before it starts.
    // The boost and slow-motion pages already seen, with the gifts they give.
    static void pass_tutorial_pages(SavedStore& store);
    // A bike number (1-based) chosen, at that bike's full health.
    static void choose_bike(SavedStore& store, int bike);

    // For the builders: a bike dresser the lane buttons may reach, enlisted as it is made.
    static void enlist(World& world, Handle_child_Behavior& dresser);

  private:
    // The first enlisted dresser that is awake (forgetting the destroyed ones), or null.
    Handle_child_Behavior* bike() const;

    World* world_;
};

}  // namespace skv
