/*
 * Keeps one handle per world to the opener that registered last; current() reads it.
 */
#include "race_flow/menu_opener.hpp"

#include "common/world.hpp"

namespace skv {

MenuOpener* MenuOpener::current(World& world) {
    return world.statics<Statics>().current.get();
}

void MenuOpener::register_opener() {
    world().statics<Statics>().current = Handle<MenuOpener>(this);
}

}  // namespace skv
