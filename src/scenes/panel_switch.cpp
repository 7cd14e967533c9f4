/*
 * Swaps two panels on a button press; either handle may be empty and is then skipped.
 */
#include "scenes/panel_switch.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable PanelSwitch::ops() const {
    static constexpr OpEntry table[] = {op<&PanelSwitch::switch_panels>(ops::switch_panels)};
    return table;
}

void PanelSwitch::switch_panels() {
    // Closing comes first, so a panel set as both ends up open.
    if (GameObject* c = close.get()) c->set_active(false);
    if (GameObject* o = open.get()) o->set_active(true);
}

}  // namespace skv
