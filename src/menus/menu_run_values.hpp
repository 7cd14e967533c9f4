#pragma once
// The menu scene's per-run values that the screens share: whether the menu opens on the main
// menu (the first time in a run) or straight on the bike selection (after a race).

namespace skv {

// menu_initializer.ist_time, kept per world (world.statics<menu_initializer_values>()).
struct menu_initializer_values {
    bool ist_time = true;
};

}  // namespace skv
