#pragma once
// Shows one image of a countdown row in place of another, with its event.

#include <string_view>
#include <vector>

#include "common/game_object.hpp"

namespace skv {

// Hides images[from] (when from >= 0), shows images[to] and records the step.
void show_countdown_image(World& w, const std::vector<Handle<GameObject>>& images, int from, int to,
                          std::string_view source);

}  // namespace skv
