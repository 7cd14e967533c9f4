/*
 * Hides both pickups before showing the drawn one, so an earlier draw never leaves two visible. If
 * the drawn pickup is missing, neither is shown.
 */
#include "ride/fuel_pickups.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable fuel_generation::ops() const {
    static constexpr OpEntry table[] = {op<&fuel_generation::generate>(ops::generate)};
    return table;
}

void fuel_generation::generate() {
    GameObject* a = fuel_1.get();
    GameObject* b = fuel_2.get();
    if (a) a->set_active(false);
    if (b) b->set_active(false);
    GameObject* pick = world().random().range_int(0, 1) == 0 ? a : b;
    if (pick) pick->set_active(true);
}

}  // namespace skv
