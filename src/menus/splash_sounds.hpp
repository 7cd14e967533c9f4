#pragma once
// The splash scene's four sounds on a fixed timetable.

#include <array>
#include <string>

#include "common/component.hpp"

namespace skv {

class play_sounds : public Component {
  public:
    std::array<float, 4> invoke_timers{};      // seconds from the first enabling
    std::array<std::string, 4> clips_to_play;  // title, maker's logo, typing, shine line

    void title_sound();
    void studio_logo_sound();
    void typing_sound();
    void title_shine_line_sound();

    void on_start() override;
    OpTable ops() const override;

  private:
    void play(size_t k);
};

}  // namespace skv
