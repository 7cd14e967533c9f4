#pragma once
// The controls of one house ad on the screen: its buttons set flags that the house ad
// provider reads at its next poll.

#include "common/component.hpp"

namespace skv {

class HouseAdView : public Component {
  public:
    bool close_pressed = false;
    bool promo_pressed = false;

    void close() { close_pressed = true; }
    void open_promo() { promo_pressed = true; }

    OpTable ops() const override;
};

}  // namespace skv
