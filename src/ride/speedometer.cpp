#include "ride/speedometer.hpp"

#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "ride/label_number.hpp"
#include "ride/path_mover.hpp"

namespace skv {

void speed_text::awake() {
    hm = get_component<hoMove>();
}

void speed_text::update() {
    const hoMove* m = hm.get();
    if (!m) {
        if (!warned_)
            world().log().warning(game_object().name() + ": the speedometer has no mover");
        warned_ = true;
        return;
    }
    int s = int(m->speed);  // truncated toward zero
    // The label is rewritten only when the shown number changes.
    if (written_ && s == speed) return;
    speed = s;
    written_ = true;
    show_number(speed_textfield.get(), speed);
}

}  // namespace skv
