#include "ride/speed_text.hpp"

#include "common/ui_text.hpp"
#include "ride/hoMove.hpp"
#include "ride/label_number.hpp"

namespace skv {

void speed_text::awake() {
    hm = get_component<hoMove>();
}

void speed_text::update() {
    if (!hm) return;
    int s = int(hm->speed);  // truncated toward zero
    // The label is rewritten only when the shown number changes.
    if (written_ && s == speed) return;
    speed = s;
    written_ = true;
    show_number(speed_textfield.get(), speed);
}

}  // namespace skv
