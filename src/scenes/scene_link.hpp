#pragma once
// Leads from a scene to another: by name on the operation "load" (a button's target),
// after a delay, or on the back key (to a scene, or quitting the game).

#include <string>

#include "common/component.hpp"

namespace skv {

class SceneLink : public Component {
  public:
    std::string scene_name;   // loaded by "load" and after the delay
    float delay = -1;         // seconds of game time before "load" runs by itself; < 0: never
    std::string back_scene;   // loaded on the back key; empty: see back_quits
    bool back_quits = false;  // the back key quits the game

    void load();
    void quit();

    void on_start() override;
    void update() override;
    OpTable ops() const override;
};

}  // namespace skv
