/*
 * Steps a world through a set number of frames with optional scripted input and sums up the state
 * it ends in, which can be written as one JSON object. run makes its own world, while run_in works
 * in the caller's: it checks the options, prepares the statics, loads the first scene and then
 * loops over input, step, tally, trace and events. The Tally looks at the race after each step to
 * count laps, which the end state cannot tell, and summarize reads the rest from the live race,
 * the world's statics and the saved store.
 */
#include "session/race_simulation.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/ad_provider.hpp"
#include "common/headless_device.hpp"
#include "common/world.hpp"
#include "formats/input_script.hpp"
#include "formats/level_settings.hpp"
#include "formats/ui_screens.hpp"
#include "menus/bike_selection.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/ad_wrapper.hpp"
#include "race_flow/intro_switch.hpp"
#include "race_flow/race_controller.hpp"
#include "race_flow/sound_counts.hpp"
#include "ride/path_mover.hpp"
#include "ride/speed_and_lean.hpp"
#include "scenes/active_race.hpp"
#include "session/race_trace.hpp"
#include "track/bike_contacts.hpp"
#include "track/overtake_counter.hpp"

namespace skv {

namespace {

// Writes the pair with a trailing comma. JSON has no notation for infinity or NaN, so such values
// go out as 0.
void append_number(std::string& out, const char* key, double v, int decimals) {
    char b[64];
    if (!std::isfinite(v)) v = 0;
    // What would round to zero becomes a plain 0, which avoids a printed minus sign: -0.0004 with
    // 3 decimals is under 0.0005 and gives 0.000.
    if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;
    std::snprintf(b, sizeof b, "\"%s\":%.*f,", key, decimals, v);
    out += b;
}

void append_int(std::string& out, const char* key, long long v) {
    char b[64];
    std::snprintf(b, sizeof b, "\"%s\":%lld,", key, v);
    out += b;
}

std::string json_list(const std::vector<int>& values) {
    std::string o = "[";
    for (size_t i = 0; i < values.size(); ++i) o += (i ? "," : "") + std::to_string(values[i]);
    return o + "]";
}

}  // namespace

// Takes the number of the player's current_state; a number outside 0 to 3 gives the same "none"
// that summarize uses when there is no live race.
const char* RaceSimulation::state_name(int state) {
    switch (state) {
        case 0:
            return "alive";
        case 1:
            return "death";
        case 2:
            return "lap_complete";
        case 3:
            return "out_of_fuel";
        default:
            return "none";
    }
}

// Builds the text by hand in a fixed order of keys. Up to quit a pair brings its own trailing
// comma; from overtakes on it brings a leading one, so a new field has to follow the habit of its
// neighbours.
std::string SimulationSummary::to_json() const {
    std::string o = "{";
    append_int(o, "level", level);
    o += "\"seed\":" + std::to_string(seed) + ",";
    o += "\"scene\":";
    append_json_text(o, scene);
    o += ",";
    append_int(o, "frames", frames);
    append_number(o, "game_seconds", game_seconds, 4);
    append_number(o, "real_seconds", real_seconds, 4);
    append_number(o, "wall_seconds", wall_seconds, 4);
    append_number(o, "process_seconds", process_seconds, 4);
    append_int(o, "current_point", current_point);
    append_int(o, "waypoints", waypoints);
    append_int(o, "loops", loops);
    o += "\"player_state\":";
    append_json_text(o, player_state);
    o += ",";
    append_number(o, "speed", speed, 3);
    append_number(o, "lane_offset", lane_offset, 3);
    append_number(o, "time_scale", time_scale, 3);
    char b[160];
    std::snprintf(b, sizeof b, "\"position\":[%.3f,%.3f,%.3f],", double(position.x),
                  double(position.y), double(position.z));
    o += b;
    // Contacts and health.
    append_int(o, "health", health);
    append_int(o, "full_health", full_health);
    o += have_shield ? "\"have_shield\":true," : "\"have_shield\":false,";
    append_int(o, "score", score);
    append_int(o, "checkpoints", checkpoints);
    append_int(o, "stars", stars);
    append_int(o, "traffic_hits", traffic_hits);
    o += "\"pickups\":{";
    for (size_t i = 0; i < pickups.size(); ++i) {
        if (i) o += ",";
        append_json_text(o, pickups[i].first);
        o += ":" + std::to_string(pickups[i].second);
    }
    o += "},";
    // Race flow.
    o += "\"outcome\":";
    append_json_text(o, outcome);
    o += ",";
    append_int(o, "revives", revives);
    append_int(o, "pauses", pauses);
    append_int(o, "score_delta", score_delta);
    o += next_level_unlocked ? "\"next_level_unlocked\":true," : "\"next_level_unlocked\":false,";
    append_int(o, "boost_motion", boost_motion);
    append_int(o, "slow_motion", slow_motion);
    append_int(o, "revive_chance", revive_chance);
    // Sound.
    o += "\"sounds_played\":{";
    for (size_t i = 0; i < sounds_played.size(); ++i) {
        if (i) o += ",";
        append_json_text(o, sounds_played[i].first);
        o += ":" + std::to_string(sounds_played[i].second);
    }
    o += "},";
    // Presentation.
    o += intro_played ? "\"intro_played\":true," : "\"intro_played\":false,";
    // Scene flow and menus.
    append_int(o, "music", music);
    append_int(o, "sound", sound);
    o += quit ? "\"quit\":true" : "\"quit\":false";

    // Overtakes and the race end.
    o += ",\"overtakes\":" + std::to_string(overtakes);
    // Store values the menus change.
    o += ",\"player\":" + std::to_string(player);
    o += ",\"owned_bikes\":" + json_list(owned_bikes);
    o += ",\"unlocked_levels\":" + json_list(unlocked_levels);
    o += ",\"spins_left\":" + std::to_string(spins_left);
    o += ",\"wheel_day\":";
    append_json_text(o, wheel_day);
    // Ads.
    o += ",\"ads_shown\":{";
    for (size_t i = 0; i < ads_shown.size(); ++i) {
        if (i) o += ",";
        append_json_text(o, ads_shown[i].first);
        o += ":" + std::to_string(ads_shown[i].second);
    }
    // The brace that closes ads_shown is part of both strings here, so the two must stay alike up
    // to the value.
    o += privacy_accepted ? "},\"privacy_accepted\":true" : "},\"privacy_accepted\":false";
    o += "}";
    return o;
}

// The world lives just for this call, so whatever should outlast the run has to go through out or
// the options.
bool RaceSimulation::run(const LevelList& levels, const SimulationOptions& options,
                         SimulationSummary& out, std::string& error) {
    World world(options.seed);
    return run_in(world, levels, options, out, error);
}

// A false return comes with a text in error and leaves out untouched; by then the world's store,
// statics and scene list may already have been changed.
bool RaceSimulation::run_in(World& world, const LevelList& levels, const SimulationOptions& options,
                            SimulationSummary& out, std::string& error) {
    auto wall_start = std::chrono::steady_clock::now();
    if (options.level != 0 && !SceneCatalog::find_level(levels, options.level)) {
        error = "no level " + std::to_string(options.level);
        return false;
    }
    // Written as a negated comparison so that NaN, for which >= is false, is refused too.
    if (!(options.seconds >= 0) || options.seconds > 1e7) {
        error = "the seconds to simulate must be from 0 to 10000000";
        return false;
    }
    // The store goes in this early because the starting score below is read from it.
    if (options.store) world.set_store(options.store);
    world.statics<AdServices>().provider = options.ads;
    world.events().set_enabled(options.events != nullptr);
    // Hands the collected lines to the file and clears the log, so a line is written once and the
    // log does not grow over a long run.
    auto write_events = [&world, &options]() {
        EventLog& log = world.events();
        if (!options.events || log.lines().empty()) return;
        std::fwrite(log.lines().data(), 1, log.lines().size(), options.events);
        log.clear();
    };
    SceneCatalog::register_scenes(world, levels);
    if (options.content) world.statics<UiScreens>().preread = options.content;
    // Taken before the first scene loads, so score_delta also counts any change made by the load
    // itself.
    const int score_at_start = keys::read_int(world.store(), keys::Score);
    if (!options.intro) handle_intro_and_play::ist_time(world) = false;
    // The date can be set on a HeadlessDevice; with another device the cast gives null and
    // options.now has no effect.
    if (options.now)
        if (auto* own = dynamic_cast<HeadlessDevice*>(&world.device())) own->date = *options.now;
    // A level number wins over a scene name, and with neither the run starts at the splash,
    // bef_menu.
    std::string first = options.level != 0      ? SceneCatalog::level_scene_name(options.level)
                        : options.scene.empty() ? std::string("bef_menu")
                                                : options.scene;
    if (world.scenes().index_of(first) < 0) {
        std::string names;
        for (int i = 0; i < world.scenes().count(); ++i)
            names += (i ? ", " : "") + world.scenes().name_at(i);
        error = "there is no scene '" + first + "'; the scenes are " + names;
        return false;
    }
    if (!world.load_scene_now(first)) {
        error = "cannot load " + first;
        return false;
    }

    write_events();  // the first scene's load
    // Rounded to the nearest frame, because the quotient can land just under a whole number and a
    // plain cut would lose a frame.
    auto frames = long(std::llround(options.seconds / kStep));
    RaceTrace trace(options.trace);
    if (options.trace) trace.write_header();
    const ActiveRace& active = world.statics<ActiveRace>();
    size_t next_event = 0;
    Tally tally;
    tally.score_at_start = score_at_start;
    double outcome_at = -1;  // real seconds at which the race had an outcome
    for (long f = 1; f <= frames; ++f) {
        if (options.input) next_event = options.input->feed(f, next_event, world);
        if (options.before_step) options.before_step(world);
        // Feeders above, then the one who reads (or replays) the frame's whole input.
        if (options.input_complete) options.input_complete(world);
        // Leaving a race that has ended: the summary still shows the race. A replay of such
        // a run stops at the same place, its last input given and not stepped.
        if (options.stop_at_end && world.scene_load_pending() &&
            handle_canvas_while_playing::record(world).outcome != "racing")
            break;
        // A step_seconds hook changes the length of the steps but not the planned number of them,
        // so the game time may then differ from options.seconds.
        world.step(options.step_seconds ? options.step_seconds(f) : kStep);
        if (options.after_step) options.after_step(world);
        tally.after_step(world);
        if (options.trace) trace.write_row({world, active.live()});
        write_events();
        // Tested after the trace and event writes, so the frame that asked to quit is still on
        // record.
        if (world.quit_requested()) break;
        if (options.stop_at_end) {
            // Real time is used so that a paused or slowed game clock does not hold up the end of
            // the run.
            const double now = world.clock().real_time_since_startup();
            if (outcome_at < 0 && handle_canvas_while_playing::record(world).outcome != "racing")
                outcome_at = now;
            // Half a step of slack absorbs rounding: an elapsed sum a hair under kStopAfterOutcome
            // still stops on this frame and not one later.
            if (outcome_at >= 0 && now - outcome_at >= kStopAfterOutcome - kStep / 2) break;
            if (world.scene_name() == "menu") break;
        }
    }

    summarize(world, options, tally, out);
    if (options.trace) std::fflush(options.trace);
    if (options.events) std::fflush(options.events);
    // Has to follow summarize, which starts by resetting out.
    out.wall_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    return true;
}

// Clears the laps and carrier of an earlier run and takes the present score as the new base.
void RaceSimulation::Tally::begin(World& world) {
    *this = Tally{};
    score_at_start = keys::read_int(world.store(), keys::Score);
}

// Call after each step. A lap shows as currentPoint going down between two calls, such as from 98
// to 1; without a live race the counts stay as they are.
void RaceSimulation::Tally::after_step(World& world) {
    const RaceRig* rig = world.statics<ActiveRace>().live();
    if (rig)
        if (const hoMove* m = rig->carrier->get_component<hoMove>()) {
            // Without this reset a race left at point 57 and followed by one starting at 0 would
            // count as a lap.
            if (!(rig->carrier == last_carrier)) last_point = 0;  // a new race scene
            if (m->currentPoint < last_point) ++loops;
            last_point = m->currentPoint;
            last_carrier = rig->carrier;
        }
}

// Reads the state as it stands after the last step. If no race is live by then, the race fields
// keep their defaults, while store values, clock and flow record are still filled in.
void RaceSimulation::summarize(World& world, const SimulationOptions& options, const Tally& tally,
                               SimulationSummary& out) {
    const ActiveRace& active = world.statics<ActiveRace>();
    const int loops = tally.loops, score_at_start = tally.score_at_start;
    out = SimulationSummary{};
    out.level = options.level;
    out.seed = options.seed;
    out.frames = world.clock().frame_count();
    out.game_seconds = world.clock().time();
    out.real_seconds = world.clock().real_time_since_startup();
    out.scene = world.scene_name();
    out.loops = loops;
    out.player_state = "none";
    if (const RaceRig* rig = active.live()) {
        if (const hoMove* m = rig->carrier->get_component<hoMove>()) {
            out.current_point = m->currentPoint;
            out.waypoints = int(m->path_waypoints().size());
            out.speed = m->speed;
        }
        if (const auto* p = rig->bike->get_component<player_speed_and_bend>())
            out.player_state = state_name(int(p->current_state));
        out.position = rig->bike->position();
        out.lane_offset = rig->bike->local_position().x;
    }
    out.time_scale = world.clock().time_scale();
    // Contacts and health.
    out.score = keys::read_int(world.store(), keys::Score);
    out.full_health = colission::full_health(world.store());
    // Entered with 0 first, so the summary lists every tag even when there is no bike to ask; the
    // loop below then overwrites the counts in place.
    for (std::string_view tag : colission::kTags) out.pickups.emplace_back(std::string(tag), 0);
    if (const RaceRig* rig = active.live())
        if (const auto* c = rig->bike->get_component<colission>()) {
            out.health = c->health;
            out.have_shield = c->have_shield;
            out.checkpoints = c->pickups("Check_point");
            out.stars = c->pickups("Star");
            out.traffic_hits = c->traffic_hits();
            for (auto& [tag, n] : out.pickups) n = c->pickups(tag);
        }
    // Sound.
    const SoundCounts& counts = world.statics<SoundCounts>();
    for (size_t i = 0; i < SoundCounts::kSources.size(); ++i)
        out.sounds_played.emplace_back(std::string(SoundCounts::kSources[i]), counts.played[i]);
    // Race flow.
    const handle_canvas_while_playing::race_record& flow =
        handle_canvas_while_playing::record(world);
    out.outcome = flow.outcome;
    out.revives = flow.revives;
    out.pauses = flow.pauses;
    out.next_level_unlocked = flow.next_level_unlocked;
    out.score_delta = out.score - score_at_start;
    out.boost_motion = keys::read_int(world.store(), keys::boost_motion);
    out.slow_motion = keys::read_int(world.store(), keys::slow_motion);
    out.revive_chance = keys::read_int(world.store(), keys::Revive_chance);
    // Presentation.
    out.intro_played = world.statics<handle_intro_and_play::Statics>().intros_played > 0;
    // Scene flow and menus.
    out.music = keys::read_int(world.store(), keys::Music);
    out.sound = keys::read_int(world.store(), keys::Sound);
    out.quit = world.quit_requested();
    // Overtakes and the race end.
    out.overtakes = set_forward_if_crossed_by_player::shared(world).vehicle_crossed;
    // Store values the menus change.
    const SavedStore& store = world.store();
    out.player = keys::read_int(store, keys::Player);
    for (int n = 1; n <= model_selection::kBikes; ++n)
        if (keys::read_player_unlocked(store, n) != 0) out.owned_bikes.push_back(n);
    for (int i = 0; i < world.scenes().count(); ++i) {
        const std::string& name = world.scenes().name_at(i);
        // Level numbers come from the scene names: Level_12 has its 6-character prefix skipped and
        // gives 12. atoi yields 0 for a rest that does not start with a number, which the test n >
        // 0 drops.
        if (name.rfind("Level_", 0) != 0) continue;
        int n = std::atoi(name.c_str() + 6);
        if (n > 0 && keys::read_level_unlocked(store, n) != 0) out.unlocked_levels.push_back(n);
    }
    out.spins_left = keys::read_int(store, keys::daily_deals_chances);
    out.wheel_day = keys::read_daily_deals(store);
    // Ads.
    const adsManager::Statics& ads = adsManager::counts(world);
    // Kinds that were not shown are listed too, with 0, so the keys are the same in each summary.
    for (int k = 0; k < kAdKinds; ++k)
        out.ads_shown.emplace_back(std::string(ad_kind_name(AdKind(k))), ads.shown[size_t(k)]);
    out.privacy_accepted = keys::read_int(world.store(), keys::privacyPolicyAccepted) == 1;
}

}  // namespace skv
