#pragma once
// Whether the next race scene plays its intro (the intro's static `ist_time`), one per run.

namespace skv {

// world.statics<intro_time>(): set by the race controller before the menu or the next level
// loads; read by the level intro.
struct intro_time {
    bool ist_time = false;
};

}  // namespace skv
