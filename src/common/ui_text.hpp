/*
 * Holds a label's text and its look as plain data, starting out centred, white and not bold at a
 * size of 32.
 */
#pragma once
// A text label.

#include <string>

#include "common/component.hpp"
#include "common/mesh_data.hpp"

namespace skv {

class UiText : public Component {
  public:
    static constexpr ComponentKind kind_id = ComponentKind::ui_text;
    UiText() : Component(kind_id) {}

    enum class Align { left, center, right };
    std::string text;
    float font_size = 32;  // reference pixels
    Color color{1, 1, 1, 1};
    Align align = Align::center;
    bool bold = false;
};

}  // namespace skv
