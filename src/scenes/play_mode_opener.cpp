#include "scenes/play_mode_opener.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

void play_mode_opener::on_start() {
    // Created after the controller, so its start (which hides the controls) has run.
    if (GameObject* handler = world().find("Canvas handler"))
        handler->send_message(ops::activate_play_mode);
}

}  // namespace skv
