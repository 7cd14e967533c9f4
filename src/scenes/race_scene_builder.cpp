/*
 * Runs the subsystem builders in a fixed order around one RaceRig, which the earlier ones fill and
 * the later ones read. The HUD comes before the ride, which binds its elements, and the ride
 * before the race end and flow, which need the bike.
 */
#include "scenes/race_scene_builder.hpp"

#include <utility>

#include "common/world.hpp"
#include "scenes/active_race.hpp"
#include "scenes/ads_builder.hpp"
#include "scenes/audio_builder.hpp"
#include "scenes/contact_builder.hpp"
#include "scenes/course_builder.hpp"
#include "scenes/hurdle_builder.hpp"
#include "scenes/intro_builder.hpp"
#include "scenes/look_builder.hpp"
#include "scenes/pickup_builder.hpp"
#include "scenes/race_end_builder.hpp"
#include "scenes/race_flow_builder.hpp"
#include "scenes/race_hud_builder.hpp"
#include "scenes/ride_builder.hpp"
#include "scenes/traffic_builder.hpp"

namespace skv {

RaceRig RaceSceneBuilder::build(World& world, std::shared_ptr<const LevelSettings> level_ptr) {
    // Stays valid through the whole build because level_ptr is moved from only at the end.
    const LevelSettings& level = *level_ptr;
    RaceRig rig;
    build_ads(world);
    build_intro_switch(world);
    build_course(world, rig, level);
    build_race_music(world);
    // Counts the objects made so far, the course and music among them. Moving a builder across
    // this line changes which side of the mark its objects fall on for build_intro.
    size_t game_play_from = world.objects().size();
    world.create_object("Canvas handler");  // the race controller's object
    RaceHud hud = build_race_hud(world, rig, level);
    build_ride(world, rig, hud, level);
    build_audio(world, rig);
    build_contacts(world, rig);
    build_pickups(world, rig, level);
    build_traffic(world, rig, level);
    build_hurdles(world, rig, level);
    build_race_end(world, rig);
    build_look(world, rig, level);
    build_race_flow(world, rig, hud);
    build_intro(world, rig, level, game_play_from);

    ActiveRace& active = world.statics<ActiveRace>();
    // A copy of the handles, taken once all builders have filled them.
    active.rig = rig;
    active.guard = rig.carrier;
    active.level = std::move(level_ptr);
    return rig;
}

}  // namespace skv
