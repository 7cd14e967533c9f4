#pragma once
// Builds the menu scene's daily prize wheel: its layout, the 3D wheel with its eight prize
// wedges, pegs and pointer in front of the camera, and the components that run it. The
// daily refill of spins runs at every load of the menu scene.

namespace skv {

class GameObject;
class World;

// Builds the screen (inactive) at the scene's root and returns its root object,
// "prize_wheel". `main_menu` is shown again when the screen is left.
GameObject& build_prize_wheel(World& world, GameObject* main_menu);

}  // namespace skv
