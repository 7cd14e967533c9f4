#pragma once
// A countdown on a fixed beat: each image of the row for two seconds, the last one stays.

#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class lev_2_canvas : public Component {
  public:
    static constexpr float kBeat = 2;

    std::vector<Handle<GameObject>> three_two_one;  // at least 4, in the order shown

    void on_start() override;
    void abc();
    int shown() const { return num; }

    OpTable ops() const override;

  private:
    int num = 0;
};

}  // namespace skv
