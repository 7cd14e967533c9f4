/*
 * Loads the scene "menu" once the delay scheduled at the start has passed; load_again goes to
 * "bef_menu" at once.
 */
#include "menus/load_menu.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable load_menu::ops() const {
    static constexpr OpEntry table[] = {
        op<&load_menu::load_menu_function>(ops::load_menu_function),
        op<&load_menu::load_again>(ops::load_again),
    };
    return table;
}

void load_menu::on_start() {
    invoke(ops::load_menu_function, timer);
}

void load_menu::load_menu_function() {
    world().load_scene("menu");
}

void load_menu::load_again() {
    world().load_scene("bef_menu");
}

}  // namespace skv
