/*
 * Changes scene from three triggers: the operations in ops(), the timer that on_start sets, and
 * the back key polled in update(), where a back scene takes precedence over quitting.
 */
#include "scenes/scene_link.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable SceneLink::ops() const {
    static constexpr OpEntry table[] = {op<&SceneLink::load>(ops::load),
                                        op<&SceneLink::quit>(ops::quit)};
    return table;
}

void SceneLink::load() {
    // An empty name makes this do nothing.
    if (!scene_name.empty()) world().load_scene(scene_name);
}

void SceneLink::quit() {
    world().device().quit();
    world().set_quit_requested();
}

void SceneLink::on_start() {
    if (delay >= 0) invoke(ops::load, delay);
}

void SceneLink::update() {
    if (!world().input().back_pressed()) return;
    if (!back_scene.empty())
        world().load_scene(back_scene);
    else if (back_quits)
        quit();
}

}  // namespace skv
