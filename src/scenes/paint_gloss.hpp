#pragma once
// Gives a bike's paint, its rider's helmet and visor the sun's highlight.

namespace skv {

class GameObject;
struct Material;

// The paint's highlight: broad and soft.
void gloss_paint(Material& m);
// The paint of "bike_crb", the helmet and the visor (or goggles) of "biker-v3" under a bike's
// "heavy" object; parts it lacks are passed over.
void gloss_bike(GameObject& heavy);

}  // namespace skv
