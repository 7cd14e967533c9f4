#pragma once
// An image: a sprite (or plain colour) with a fill amount for bars and timers.

#include "common/component.hpp"
#include "common/mesh_data.hpp"

namespace skv {

class UiImage : public Component {
  public:
    static constexpr ComponentKind kind_id = ComponentKind::ui_image;
    UiImage() : Component(kind_id) {}

    enum class Fill { none, horizontal, vertical, radial };
    TextureRef sprite;  // none: a plain rectangle of the colour
    Color color{1, 1, 1, 1};
    Fill fill = Fill::none;
    float fill_amount = 1;     // 0..1
    bool full_screen = false;  // covers the whole screen whatever its rectangle
};

}  // namespace skv
