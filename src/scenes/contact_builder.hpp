#pragma once
// Wires the bike's contacts into a race scene: the contact handler, the rider's clips, the
// shield and star effects, the health bar and the fuel and stunt banners.

namespace skv {

class World;
struct RaceRig;

// Builds after the race HUD: its in-play group holds the contact HUD (content/ui/
// race_contacts.toml) and its "Sound" object plays the pickups.
void build_contacts(World& world, RaceRig& rig);

}  // namespace skv
