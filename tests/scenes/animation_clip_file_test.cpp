// Clip files: what a good file gives, the message for every kind of bad one, and the shipped
// clips bound to the objects they are written for.

#include "formats/animation_clip_file.hpp"

#include <gtest/gtest.h>

#include "track/bike_contacts.hpp"

#include "race_flow/race_effects.hpp"

#include <string>
#include <vector>

#include "art/low_poly_models.hpp"
#include "common/animation.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "formats/level_file.hpp"
#include "race_flow/intro_switch.hpp"
#include "scenes/race_scene_builder.hpp"

namespace skv {
namespace {

constexpr double kFrame = 1.0 / 60;

// The level file used further down lies outside clips/ and builds its path from the same root by
// itself.
std::string content(const std::string& file) {
    return std::string(SKV_CONTENT_DIR) + "/clips/" + file;
}

// One file covers given values and defaults together: "wave" states no length, its first track
// sets an ease that one key overrides, and "timer" has a length but neither wrap nor tracks.
TEST(AnimationClipFile, ReadsClipsTracksAndKeys) {
    ClipFileLoad r = AnimationClipFile::parse(R"(
object = "heavy"
[[clip]]
name = "wave"
wrap = "ping_pong"
[[clip.track]]
path = "biker-v3/head"
property = "rotation"
ease = "smooth"
keys = [{ t = 0, v = [0, 0, 0] }, { t = 0.5, v = [0, 30, 0], ease = "linear" }, { t = 1.5, v = [1, 2, 3] }]
[[clip.track]]
path = ""
property = "active"
keys = [{ t = 0, v = true }, { t = 0.25, v = false }]
[[clip.track]]
path = "x"
property = "color"
keys = [{ t = 0.5, v = [1, 0.5, 0, 1] }]
[[clip]]
name = "timer"
length = 2
)",
                                              "clips.toml");
    // Stops here on a failed load, since the lines below index into the clips and would run off an
    // empty list.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.object, "heavy");
    ASSERT_EQ(r.clips.size(), 2u);
    const AnimationClip& c = *r.clips[0];
    EXPECT_EQ(c.name, "wave");
    EXPECT_EQ(c.wrap, WrapMode::ping_pong);
    // Taken over all the tracks: the head's keys end at 1.5, the others at 0.25 and 0.5.
    EXPECT_FLOAT_EQ(c.length, 1.5f) << "the last key's time when no length is given";
    // The same goes for the counts of tracks and keys: they are asserted before anything is read
    // by index.
    ASSERT_EQ(c.tracks.size(), 3u);
    EXPECT_EQ(c.tracks[0].path, "biker-v3/head");
    EXPECT_EQ(c.tracks[0].property, TrackProperty::rotation);
    ASSERT_EQ(c.tracks[0].keys.size(), 3u);
    EXPECT_EQ(c.tracks[0].keys[0].ease, KeyEase::smooth) << "the track's ease is the default";
    // This key states its own ease, which wins over the track's smooth.
    EXPECT_EQ(c.tracks[0].keys[1].ease, KeyEase::linear);
    EXPECT_FLOAT_EQ(c.tracks[0].keys[2].value[2], 3);
    // An active flag is kept as a number in the first slot of the value, 1 for true and 0 for
    // false.
    EXPECT_FLOAT_EQ(c.tracks[1].keys[0].value[0], 1);
    EXPECT_FLOAT_EQ(c.tracks[1].keys[1].value[0], 0);
    EXPECT_FLOAT_EQ(c.tracks[2].keys[0].value[1], 0.5f);
    EXPECT_EQ(r.clips[1]->wrap, WrapMode::once) << "clips play once unless they say otherwise";
    EXPECT_FLOAT_EQ(r.clips[1]->length, 2);
    EXPECT_TRUE(r.clips[1]->tracks.empty());
}

struct BadCase {
    const char* what;
    const char* text;
    std::vector<const char*> want;  // parts of the message
};

// One clip with one position track around the given lines.
std::string clip_with(
    const std::string& clip_lines, const std::string& track_lines,
    const std::string& keys = "[{ t = 0, v = [0, 0, 0] }, { t = 1, v = [1, 1, 1] }]") {
    return "[[clip]]\nname = \"c\"\n" + clip_lines + "[[clip.track]]\npath = \"body\"\n" +
           track_lines + "keys = " + keys + "\n";
}

TEST(AnimationClipFile, RefusesBadFilesWithThePlaceTheFieldAndWhatWasExpected) {
    // A valid property line, so that a case using it fails for its own change and not for a
    // missing property.
    const std::string pos = "property = \"position\"\n";
    const std::vector<std::pair<std::string, std::vector<const char*>>> cases = {
        {"clip = [", {"bad.toml:1: syntax error"}},
        {"object = \"heavy\"\n",
         {"bad.toml:1: field 'clip': missing; expected a list of 1 to 256 clips"}},
        {"[clip]\nname = \"c\"\n", {":1: field 'clip': expected clips as [[clip]] tables"}},
        {"colour = 1\n" + clip_with("", pos),
         {":1: field 'colour': unknown key; expected one of object, clip"}},
        {clip_with("loop = true\n", pos), {":3: field 'clip[1].loop': unknown key"}},
        {"[[clip]]\nlength = 1\n",
         {":1: field 'clip[1].name': missing; expected a text of 1 to 64"}},
        {"[[clip]]\nname = \"\"\nlength = 1\n", {":2: field 'clip[1].name'", "a text of 1 to 64"}},
        {"[[clip]]\nname = \"a\\u0007\"\nlength = 1\n",
         {":2:", "'clip[1].name'", "without control characters"}},
        {"[[clip]]\nname = \"a\"\nlength = 1\n[[clip]]\nname = \"a\"\nlength = 1\n",
         {":5: field 'clip[2].name': expected a name no other clip of the file has ('a' is "
          "taken)"}},
        {clip_with("wrap = \"bounce\"\n", pos),
         {":3: field 'clip[1].wrap': expected one of once, loop, ping_pong, clamp_forever"}},
        {"[[clip]]\nname = \"c\"\n",
         {":1: field 'clip[1].length': missing; expected a length in seconds for a clip without "
          "tracks"}},
        {clip_with("length = 0.5\n", pos),
         {":3: field 'clip[1].length': expected a length from 1 (the last key's time) to 3600 "
          "seconds"}},
        {clip_with("length = nan\n", pos), {":3:", "'clip[1].length'"}},
        {clip_with("", "property = \"colour\"\n"),
         {":5: field 'clip[1].track[1].property': expected one of position, rotation"}},
        {clip_with("", ""), {"field 'clip[1].track[1].property': missing"}},
        {"[[clip]]\nname = \"c\"\n[[clip.track]]\npath = 3\n" + pos +
             "keys = [{ t = 0, v = [0, 0, 0] }]\n",
         {":4: field 'clip[1].track[1].path': expected a text of 0 to 200 characters"}},
        {"[[clip]]\nname = \"c\"\n[[clip.track]]\npath = \"a//b\"\n" + pos +
             "keys = [{ t = 0, v = [0, 0, 0] }]\n",
         {":4: field 'clip[1].track[1].path'", "object names separated by '/'"}},
        {clip_with("", pos + "ease = \"bouncy\"\n"),
         {":6: field 'clip[1].track[1].ease': expected one of linear, smooth, step"}},
        {clip_with("", pos, "[]"),
         {":6: field 'clip[1].track[1].keys': expected a list of 1 to 1024 keys"}},
        {clip_with("", pos, "[[0, 1]]"),
         {":6: field 'clip[1].track[1].keys[1]': expected a key { t = seconds, v = value }"}},
        {clip_with("", pos, "[{ t = 0, v = [0, 0, 0], w = 1 }]"),
         {":6: field 'clip[1].track[1].keys[1].w': unknown key; expected one of t, v, ease"}},
        {clip_with("", pos, "[{ v = [0, 0, 0] }]"),
         {":6: field 'clip[1].track[1].keys[1].t': missing; expected a time from 0 to 3600"}},
        {clip_with("", pos, "[{ t = -1, v = [0, 0, 0] }]"),
         {"'clip[1].track[1].keys[1].t': expected a time from 0 to 3600 seconds"}},
        {clip_with("", pos, "[{ t = 1, v = [0, 0, 0] }, { t = 1, v = [0, 0, 0] }]"),
         {"'clip[1].track[1].keys[2].t': expected a time after the previous key's (1)"}},
        {clip_with("", pos, "[{ t = 0 }]"),
         {"'clip[1].track[1].keys[1].v': missing; expected a list of 3 numbers"}},
        {clip_with("", pos, "[{ t = 0, v = [0, 0] }]"),
         {"'clip[1].track[1].keys[1].v': expected a list of 3 numbers from -100000 to 100000"}},
        {clip_with("", pos, "[{ t = 0, v = [0, \"up\", 0] }]"),
         {"keys[1].v': expected a list of 3 numbers"}},
        {clip_with("", pos, "[{ t = 0, v = [0, inf, 0] }]"),
         {"keys[1].v': expected a list of 3 numbers"}},
        {clip_with("", "property = \"color\"\n", "[{ t = 0, v = [1, 1, 2, 1] }]"),
         {"keys[1].v': expected a list of 4 numbers from 0 to 1"}},
        {clip_with("", "property = \"ui_alpha\"\n", "[{ t = 0, v = [1] }]"),
         {"keys[1].v': expected a number from 0 to 1"}},
        {clip_with("", "property = \"active\"\n", "[{ t = 0, v = 1 }]"),
         {"keys[1].v': expected true or false"}},
        {clip_with("", "property = \"active\"\n", "[{ t = 0, v = true, ease = \"smooth\" }]"),
         {"keys[1].ease': expected step (an active flag does not blend)"}},
        {clip_with("", pos + "ease = \"smooth\"\n", "[{ t = 0, v = [0, 0, 0], ease = \"fast\" }]"),
         {"keys[1].ease': expected one of linear, smooth, step"}},
    };
    for (const auto& [text, want] : cases) {
        // The rows quote no more than the end of this name, which is enough because the pieces are
        // searched for anywhere in the message.
        ClipFileLoad r = AnimationClipFile::parse(text, "content/clips/bad.toml");
        // The first file wrongly accepted ends the test with its text printed, since there would
        // be no message to search.
        ASSERT_FALSE(r.ok()) << "accepted:\n" << text;
        // Loading is all or nothing: the file with two clips of the same name gives none, although
        // its first clip is good.
        EXPECT_TRUE(r.clips.empty());
        // Each piece is looked for on its own, so a message may be reworded between them without
        // breaking the row.
        for (const char* w : want)
            EXPECT_NE(r.error.find(w), std::string::npos)
                << "message: " << r.error << "\nwanted: " << w << "\nfile:\n"
                << text;
    }
}

// Nesting that would exhaust the TOML parser's stack is refused before it is parsed.
TEST(AnimationClipFile, DeeplyNestedFilesAreRefusedBeforeParsing) {
    std::string dotted = "a";
    // In TOML every part of a dotted key before the last opens a table, so this key of 20001 parts
    // nests about 20000 deep without a single bracket.
    for (int i = 0; i < 20000; ++i) dotted += ".a";
    // Two ways to the same depth problem: 30000 lists inside each other, and tables nested through
    // the dotted key.
    for (const std::string& text :
         {"x = " + std::string(30000, '[') + std::string(30000, ']') + "\n", dotted + " = 1\n"}) {
        ClipFileLoad r = AnimationClipFile::parse(text, "deep.toml");
        EXPECT_FALSE(r.ok());
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this tests a prefix. The limit that follows "at most" is not pinned.
        EXPECT_EQ(r.error.rfind("deep.toml:1: expected keys, tables and lists nested at most", 0),
                  0u)
            << r.error.substr(0, 200);
    }
}

// load_into reports through its return value, where an empty string means success, and a failed
// load must leave the player without clips.
TEST(AnimationClipFile, MissingFilesAreReportedAndAddNothing) {
    World w;
    Animation& a = w.create_object("o").add_component<Animation>();
    std::string error = AnimationClipFile::load_into(a, "/nonexistent/clips.toml");
    EXPECT_NE(error.find("/nonexistent/clips.toml"), std::string::npos) << error;
    EXPECT_EQ(a.clip_count(), 0u);
}

// Steps until the player stops or the frames run out.
void play_out(World& w, Animation& a, std::string_view name) {
    // A failed ASSERT leaves this helper but not the test that called it, so the caller's next
    // checks still run and may fail as well.
    ASSERT_TRUE(a.play(name)) << name;
    // Gives up after 300 frames, which is 5 seconds; a clip that loops would still be playing
    // then.
    for (int i = 0; i < 60 * 5 && a.is_playing(); ++i) w.step(kFrame);
}

// Works on the real level, rider and camera files, so renaming an object in the built rig or a
// path in a clip file is meant to show up here.
TEST(AnimationClipFile, ShippedRiderAndCameraClipsBindToTheRaceRig) {
    LevelLoad level = LevelFile::load(std::string(SKV_CONTENT_DIR) + "/levels/level_1.toml");
    ASSERT_TRUE(level.ok()) << level.error;
    World w;
    handle_intro_and_play::ist_time(w) = false;  // the race as after a restart: no intro
    RaceRig rig = RaceSceneBuilder::build(w, level.level);
    // The rider's track paths start from this object, so its Animation has to sit on heavy and not
    // on the parent.
    GameObject* heavy = rig.heavy_parnt->find("heavy");
    ASSERT_NE(heavy, nullptr);
    Animation& rider = heavy->add_component<Animation>();
    // The start sequence plays the camera's moves through the camera-follow object's player.
    Animation* own = rig.cam_follow->get_component<Animation>();
    // Uses the scene's own player if there is one, so that the camera clips join those it already
    // has instead of going to a second player on the same object.
    Animation& cam = own ? *own : rig.cam_follow->add_component<Animation>();
    // The race's help pages stop the game clock a few seconds in.
    rider.unscaled_time = cam.unscaled_time = true;
    ASSERT_EQ(AnimationClipFile::load_into(rider, content("rider.toml")), "");
    ASSERT_EQ(AnimationClipFile::load_into(cam, content("camera.toml")), "");
    // The scene's own resting place is the yardstick for the six camera moves below, not a number
    // repeated in this test.
    const Vec3 rest = rig.camera->local_position();  // before the start move takes it
    w.finish_setup();
    w.step(kFrame);
    // A line from an Animation at this point counts as a clip that did not find its target, so the
    // log must hold none.
    for (const auto& l : w.log().lines())
        EXPECT_EQ(l.text.find("Animation on"), std::string::npos) << l.text;

    for (const char* name : {"slow_run", "dangle", "death", "stunt 2", "stunt 4", "stunt 5",
                             "back_to_bike", "stop_run", "start_run", "waving_hand"})
        EXPECT_NE(rider.clip(name), nullptr) << name;
    // The clips move the model inside heavy, so its local position shows the throw however far the
    // bike has ridden meanwhile.
    GameObject* biker = heavy->find("biker-v3");
    play_out(w, rider, "death");
    EXPECT_GT(biker->local_position().z, 5) << "the rider is thrown ahead";
    // Played straight after the death clip, which leaves the model more than 5 units ahead, so the
    // zero below has to come from this clip.
    play_out(w, rider, "back_to_bike");
    EXPECT_NEAR(biker->local_position().z, 0, 1e-3) << "and is back on the bike";

    // The start moves come first; every camera move ends at the camera's resting place (no
    // crash shakes the camera meanwhile).
    if (auto* fx = w.find_component<race_effects>()) fx->set_enabled(false);
    if (auto* col = rig.bike->get_component<colission>()) col->set_enabled(false);
    ASSERT_GE(cam.clip_count(), 6u);
    // Looks up the first clip by its place, so the order in the player counts here as well as the
    // names.
    EXPECT_EQ(cam.clip(0)->name, "cam_anim_start");
    for (const char* name :
         {"cam_anim_start", "cam_anim_start_2", "cam_anim_start_3", "cam_anim_lap_complete",
          "cam_anim_lap_complete_2", "cam_anim_lap_complete_3"}) {
        play_out(w, cam, name);
        // Ties the clip file to the scene: if the camera's resting place is moved, the last keys
        // of all six moves have to move with it, or the view would jump when a move ends.
        EXPECT_LT(distance(rig.camera->local_position(), rest), 1e-3f) << name;
        EXPECT_NEAR(rig.camera->local_euler().x, 12, 1e-3) << name;
        // Compared as an angle, so a yaw that ends at 360 passes as 0.
        EXPECT_NEAR(delta_angle(rig.camera->local_euler().y, 0), 0, 1e-3) << name;
    }
}

// Builds each object by hand with the components its clips are to drive, without a race scene
// around them.
TEST(AnimationClipFile, ShippedIntroAndScreenClipsBindToTheirObjects) {
    World w;
    GameObject& heavy = w.create_object("heavy");
    // The intro clips address parts of this model by path, so the real builder has to make it; the
    // two colours have no bearing on the checks.
    LowPolyModels::build_bike_and_rider(w, heavy, {1, 0, 0, 1}, {0, 0, 1, 1});
    Animation& intro = heavy.add_component<Animation>();
    GameObject& popup = w.create_object("popup");
    UiRect& rect = popup.add_component<UiRect>();
    UiImage& image = popup.add_component<UiImage>();
    Animation& slide = popup.add_component<Animation>();
    // The slide is played with the time scale at 0 below, and on scaled time it would never leave
    // its first key.
    slide.unscaled_time = true;
    GameObject& banner = w.create_object("fuel_from_canvas");
    banner.add_component<UiRect>();
    banner.add_component<UiImage>();
    Animation& fuel = banner.add_component<Animation>();
    ASSERT_EQ(AnimationClipFile::load_into(intro, content("intro_rider.toml")), "");
    ASSERT_EQ(AnimationClipFile::load_into(slide, content("popup.toml")), "");
    ASSERT_EQ(AnimationClipFile::load_into(fuel, content("fuel_banner.toml")), "");
    w.finish_setup();
    w.step(kFrame);
    for (const auto& l : w.log().lines())
        EXPECT_EQ(l.text.find("Animation on"), std::string::npos) << l.text;
    for (const char* name : {"start", "slow_run", "boom_boom"})
        EXPECT_NE(intro.clip(name), nullptr) << name;
    EXPECT_GT(fuel.length("fueling"), 0);

    // A popup slides in while the game stands still.
    w.clock().set_time_scale(0);
    slide.play("popup_slide_in");
    // No step has run since play, so play itself must set the first key. Otherwise the popup would
    // show for a frame wherever it last stood.
    EXPECT_NEAR(rect.anchored_position.y, -720, 1e-3);
    EXPECT_NEAR(image.color.a, 0, 1e-3);
    // 30 frames are half a second, by which the slide has to be over, with the popup in place and
    // opaque.
    for (int i = 0; i < 30; ++i) w.step(kFrame);
    EXPECT_NEAR(rect.anchored_position.y, 0, 1e-3);
    EXPECT_NEAR(image.color.a, 1, 1e-3);
}

}  // namespace
}  // namespace skv
