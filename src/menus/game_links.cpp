/*
 * Opens one of three stored addresses through the device, with one button operation for each.
 */
#include "menus/game_links.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable CPLinksManager::ops() const {
    static constexpr OpEntry table[] = {
        op<&CPLinksManager::open_link_1>(ops::open_link_1),
        op<&CPLinksManager::open_link_2>(ops::open_link_2),
        op<&CPLinksManager::open_link_3>(ops::open_link_3),
    };
    return table;
}

// The index counts from 0 and is not checked, so it must stay below 3; the operations pass 0 to 2.
void CPLinksManager::open(size_t i) {
    world().device().open_url(links[i]);
}

void CPLinksManager::open_link_1() {
    open(0);
}
void CPLinksManager::open_link_2() {
    open(1);
}
void CPLinksManager::open_link_3() {
    open(2);
}

}  // namespace skv
