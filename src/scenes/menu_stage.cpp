/*
 * Builds a menu screen from its named layout and places objects relative to the camera. A failed
 * read gives an empty tree instead of stopping the scene, so callers must expect elements to be
 * absent.
 */
#include "scenes/menu_stage.hpp"

#include <string>

#include "common/camera.hpp"
#include "common/world.hpp"
#include "formats/ui_screens.hpp"

namespace skv {

namespace {

// The layout of a screen whose file cannot be read: nothing in it.
struct EmptyScreen {
    UiLayout layout;
};

}  // namespace

UiTree MenuStage::build_screen(World& world, std::string_view name) {
    std::string error;
    std::shared_ptr<const UiLayout> layout = world.statics<UiScreens>().get(name, error);
    if (!layout) {
        world.log().error(error + "; the screen is left empty");
        // One empty layout per world serves each failed screen; only its path changes, to the
        // latest name.
        UiLayout& empty = world.statics<EmptyScreen>().layout;
        empty.path = std::string(name);
        return UiBuilder::build(world, empty);
    }
    return UiBuilder::build(world, *layout);
}

GameObject& MenuStage::in_front_of_camera(World& world, GameObject& parent, const std::string& name,
                                          Vec3 offset) {
    GameObject& o = world.create_object(name, &parent);
    const Camera* cam = nullptr;
    for (const Camera* c : world.all_of<Camera>()) {
        cam = c;
        break;
    }
    // With no camera the offset counts as a plain world position, unturned.
    if (!cam) {
        o.set_position(offset);
        return o;
    }
    const GameObject& eye = cam->game_object();
    // The offset is turned into world space once, here; a camera moved later does not take the
    // object along.
    o.set_position(eye.position() + eye.rotation().rotate(offset));
    o.set_rotation(eye.rotation());
    return o;
}

}  // namespace skv
