#pragma once
// Shows short notices (saving failed, saving works again) on screen for a few seconds.

#include <string_view>

#include "common/handle.hpp"

namespace skv {

class World;
class GameObject;
class UiText;

class NoticeOverlay {
  public:
    static constexpr double kSeconds = 5;    // real time a notice stays up
    static constexpr int kSortOrder = 1000;  // over every canvas of the game

    // Shows text in place of the notice shown so far.
    void show(World& world, std::string_view text);
    // Hides the notice once its time is up; call after every world step.
    void update(World& world);
    bool showing() const;

  private:
    void build(World& world);

    Handle<GameObject> root_;
    Handle<UiText> text_;
    double hide_at_ = 0;
};

}  // namespace skv
