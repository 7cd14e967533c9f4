#pragma once
// A label counting down to the next day, read from the device's local time.

#include <string>

#include "common/component.hpp"

namespace skv {

class demaining_time : public Component {
  public:
    // The label's text at a local time.
    static std::string text_at(int hour, int minute, int second);

    void update() override;

  private:
    int h = 0, m = 0, s = 0;
    bool shown = false;  // the label is written once per second of the clock
};

}  // namespace skv
