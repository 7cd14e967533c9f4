#pragma once
// A button: a press and release inside its rectangle calls operations by name. A press goes
// only to the topmost shown button under it (higher canvas sort order, then the later made).

#include <functional>
#include <string>
#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/math.hpp"
#include "common/operations.hpp"

namespace skv {

class UiButton : public Component {
  public:
    static constexpr ComponentKind kind_id = ComponentKind::ui_button;
    UiButton() : Component(kind_id) {}

    struct Target {
        Handle<GameObject> object;
        std::string operation;
        std::string object_name;  // when set, the object is looked up by name at each click
    };
    std::vector<Target> on_click;
    bool interactable = true;

    void add_target(GameObject& o, std::string op) {
        on_click.push_back({Handle<GameObject>(&o), std::move(op), {}});
    }
    // A target found by name in the scene when clicked (it may be built later).
    void add_target(std::string object_name, std::string op) {
        on_click.push_back({Handle<GameObject>(), std::move(op), std::move(object_name)});
    }
    // Calls every target (what a click does).
    void click();
    bool pressed() const { return pressed_; }

    void update() override;
    // The shown button drawn topmost at a screen point (pressable or not), or null.
    static UiButton* topmost_at(World& world, Vec2 point);

  private:
    bool pressed_ = false;
};

// Told of every click of a world's buttons (a replay recorder listens here); one per world.
struct UiButtonClicks {
    std::function<void(UiButton&)> observer;
    int depth = 0;  // clicks under way
};

}  // namespace skv
