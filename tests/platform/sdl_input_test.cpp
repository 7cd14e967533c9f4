/*
 * Feeds hand-made SDL events to SdlInput and checks what the game sees of them. Pointer events and
 * vertical keys become the single touch of an InputState, read frame by frame; sideways keys wait
 * as lane presses until press_lane_button hands them to a world; window requests set flags in
 * Actions. The race fixture repeats the lane keys in a real Level_1, and the last test sends a
 * click through the world's buttons with an ad lying over the menu.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/ad_provider.hpp"
#include "common/canvas.hpp"
#include "common/input_state.hpp"
#include "common/ui_button.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "platform/sdl_input.hpp"
#include "race_flow/intro_switch.hpp"
#include "ride/lane_control.hpp"
#include "scenes/house_ad_provider.hpp"
#include "scenes/house_ad_view.hpp"
#include "scenes/scene_catalog.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

// `which` is the mouse's id. SDL uses SDL_TOUCH_MOUSEID there for mouse events it makes up from
// touches.
SDL_Event mouse_button(Uint32 type, int x, int y, Uint32 which = 0,
                       Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Finger positions are fractions of the window from 0 to 1, not window units like the mouse's.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// SDL marks the key-downs of a held key with `repeat`; tests use it to check that holding a key
// does nothing more.
SDL_Event key(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event alt_enter() {
    SDL_Event e = key(SDLK_RETURN);
    e.key.keysym.mod = KMOD_LALT;
    return e;
}
SDL_Event pad(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}

class SdlInputTest : public ::testing::Test {
  protected:
    SdlInputTest() {
        // A window of 640 x 360 units drawn at 1280 x 720 pixels.
        sdl.set_sizes(640, 360, 1280, 720);
        input.set_screen_size({1280, 720});
    }
    void feed(const SDL_Event& e) { sdl.handle(e, input, actions); }
    // Moves the input on by one frame. An event shows up in touch() after this call, and what it
    // returns is to be read before the next one.
    const Touch& frame() {
        input.begin_frame();
        return input.touch();
    }
    SdlInput sdl;
    InputState input;
    SdlInput::Actions actions;
};

TEST_F(SdlInputTest, MouseDragIsTheFirstTouchInPixelsFromTheBottomLeft) {
    feed(mouse_motion(10, 10));  // no button: nothing
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 50));
    const Touch& t = frame();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(t.phase, TouchPhase::began);
    // 100 x 50 units are 200 x 100 pixels at two pixels a unit; counted from the bottom, y is 720
    // - 100 = 620.
    EXPECT_EQ(t.position, (Vec2{200, 620}));
    feed(mouse_motion(150, 60));
    EXPECT_EQ(frame().phase, TouchPhase::moved);
    EXPECT_EQ(input.touch().position, (Vec2{300, 600}));
    feed(mouse_button(SDL_MOUSEBUTTONUP, 150, 60));
    EXPECT_EQ(frame().phase, TouchPhase::ended);
    // The ended phase lasts one frame; on the next there is no touch.
    frame();
    EXPECT_EQ(input.touch_count(), 0);
}

TEST_F(SdlInputTest, OtherButtonsAndTouchCopiesOfTheMouseAreIgnored) {
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 50, 0, SDL_BUTTON_RIGHT));
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_TOUCH_MOUSEID));
    frame();
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_TRUE(input.idle());
}

TEST_F(SdlInputTest, OnlyTheFirstFingerCounts) {
    feed(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    feed(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    // Finger 7 at a quarter of the window: x = 0.25 * 1280 = 320 and y = 720 - 0.25 * 720 = 540.
    EXPECT_EQ(frame().position, (Vec2{320, 540}));
    feed(finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    feed(finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    // Finger 8 moved and lifted, yet the touch of finger 7 neither moves nor ends.
    EXPECT_EQ(frame().phase, TouchPhase::stationary);
    feed(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    EXPECT_EQ(frame().position, (Vec2{640, 360}));
    feed(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    EXPECT_EQ(frame().phase, TouchPhase::ended);
    // The mouse waits while a finger is down, and the other way round.
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, 0, 0));
    feed(finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f));
    // Still the mouse's corner: had finger 9 taken over, the position would be (128, 648).
    EXPECT_EQ(frame().position, (Vec2{0, 720}));
}

TEST_F(SdlInputTest, UpAndDownMakeVerticalSwipesFromTheCentre) {
    struct Case {
        SDL_Event e;
        Vec2 end;
    };
    // The length is taken from InputState, so the expected end points follow it when it is tuned.
    const float L = InputState::kKeySwipeLength;
    const Case cases[] = {
        {key(SDLK_UP), {640, 360 + L}},
        {key(SDLK_w), {640, 360 + L}},
        {key(SDLK_DOWN), {640, 360 - L}},
        {key(SDLK_s), {640, 360 - L}},
        {pad(SDL_CONTROLLER_BUTTON_DPAD_UP), {640, 360 + L}},
        {pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN), {640, 360 - L}},
    };
    for (const Case& c : cases) {
        feed(c.e);
        // One key press plays out over three frames: it begins at the centre, jumps to the end
        // point, then ends. The fourth frame is empty, so the next case starts clean.
        EXPECT_EQ(frame().position, (Vec2{640, 360}));
        EXPECT_EQ(frame().position, c.end);
        EXPECT_EQ(frame().phase, TouchPhase::ended);
        frame();
        EXPECT_EQ(input.touch_count(), 0);
    }
    feed(key(SDLK_UP, true));  // held keys do not repeat swipes
    frame();
    EXPECT_EQ(input.touch_count(), 0);
}

TEST_F(SdlInputTest, LeftAndRightAreLaneButtonsNotSwipes) {
    for (const SDL_Event& e :
         {key(SDLK_LEFT), key(SDLK_a), key(SDLK_RIGHT), key(SDLK_d),
          pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT), pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)})
        feed(e);
    feed(key(SDLK_RIGHT, true));  // held keys do not repeat presses
    // Four keys and two pad buttons make six; the repeated key is not counted.
    EXPECT_EQ(sdl.lane_presses_pending(), 6u);
    frame();
    // Lane presses stay out of the touch input, so they cannot be mistaken for a swipe.
    EXPECT_TRUE(input.idle());
    // Without a race nobody takes them, and they do not wait for one.
    World w;
    sdl.press_lane_button(w);
    // One call without a race drops all six presses, not just the first.
    EXPECT_EQ(sdl.lane_presses_pending(), 0u);
}

// The keys in a real race: they reach the bike's lane control by name, one press per step.
class SdlInputRaceTest : public SdlInputTest {
  protected:
    // The set-up is here and not in a constructor because ASSERT_TRUE needs a function returning
    // void.
    void SetUp() override {
        LevelList levels;
        std::string error;
        ASSERT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
        SceneCatalog::register_scenes(world, levels);
        handle_intro_and_play::ist_time(world) = false;  // the race as after a restart: no intro
        ASSERT_TRUE(world.load_scene_now("Level_1"));
        step(1);
        test::run_to_go(world);  // the lanes open with the start's "GO!"
        lanes = world.find_component<swipe>();
        ASSERT_NE(lanes, nullptr);
        // The tests count from this middle lane: 1 lies to the left and 3 to the right.
        ASSERT_EQ(lanes->lane(), 2);
    }
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            // Handed over before the world's step, so a press can act in the frame that follows.
            sdl.press_lane_button(world);
            world.step(1.0 / 60);
        }
    }
    void settle() {
        // Waits for queued presses as well as the slide, since a press may be pending before any
        // slide starts. The limit of 240 frames, four seconds, keeps a stuck slide from hanging
        // the test.
        for (int i = 0; i < 240 && (lanes->sliding() || sdl.lane_presses_pending()); ++i) step(1);
    }
    World world;
    swipe* lanes = nullptr;
};

TEST_F(SdlInputRaceTest, KeysAndPadMoveTheBikeLaneByLane) {
    struct Case {
        SDL_Event e;
        int lane;
    };
    // The cases build on each other from lane 2: 1, 2, 3, still 3, 2, 1. Changing their order
    // changes the expected lanes.
    const Case cases[] = {
        {key(SDLK_LEFT), 1},
        {key(SDLK_d), 2},
        {pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 3},
        {key(SDLK_RIGHT), 3},  // no lane beyond the outer one
        {key(SDLK_a), 2},
        {pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT), 1},
    };
    for (const Case& c : cases) {
        // Events go to the world's own input here; the fixture's `input` is not connected to the
        // race.
        sdl.handle(c.e, world.input(), actions);
        settle();
        EXPECT_EQ(lanes->lane(), c.lane);
        EXPECT_FALSE(lanes->sliding());
    }
}

TEST_F(SdlInputRaceTest, AQuickDoublePressCrossesTwoLanes) {
    sdl.handle(key(SDLK_LEFT), world.input(), actions);
    settle();
    ASSERT_EQ(lanes->lane(), 1);
    sdl.handle(key(SDLK_RIGHT), world.input(), actions);
    step(3);
    // Makes sure the second press really comes during the slide from lane 1 to lane 2. It must
    // carry the bike on to lane 3 and not be lost.
    ASSERT_TRUE(lanes->sliding());
    sdl.handle(key(SDLK_RIGHT), world.input(), actions);
    settle();
    EXPECT_EQ(lanes->lane(), 3);
    // The right-hand lane lies at plus one lane offset.
    EXPECT_FLOAT_EQ(lanes->target_offset(), swipe::kLaneOffset);
}

TEST_F(SdlInputTest, BackKeysAndWindowRequests) {
    for (const SDL_Event& e : {key(SDLK_ESCAPE), key(SDLK_BACKSPACE), key(SDLK_AC_BACK),
                               pad(SDL_CONTROLLER_BUTTON_BACK)}) {
        feed(e);
        input.begin_frame();
        EXPECT_TRUE(input.back_pressed());
        input.begin_frame();
        // Back is a single-frame signal: one press must not close two screens in a row.
        EXPECT_FALSE(input.back_pressed());
    }
    feed(key(SDLK_RETURN));  // Enter alone is no window request
    EXPECT_FALSE(actions.toggle_fullscreen);
    feed(alt_enter());
    EXPECT_TRUE(actions.toggle_fullscreen);
    // Cleared by hand, so that the check after F11 cannot pass on the flag left by Alt+Enter.
    actions.toggle_fullscreen = false;
    feed(key(SDLK_F11));
    feed(key(SDLK_F12));
    EXPECT_TRUE(actions.toggle_fullscreen);
    EXPECT_TRUE(actions.screenshot);
    EXPECT_FALSE(actions.quit);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    feed(close);
    EXPECT_TRUE(actions.quit);
    // Fresh flags, because closing the window has already set quit in the fixture's own.
    SdlInput::Actions again;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    sdl.handle(quit, input, again);
    EXPECT_TRUE(again.quit);
}

// Counts clicks and ignores the other reports, which the listener still has to accept.
struct AdClicks : AdListener {
    int clicked = 0;
    void ad_loaded(AdId, AdKind) override {}
    void ad_failed(AdId, AdKind, std::string_view) override {}
    void ad_opened(AdId, AdKind) override {}
    void ad_clicked(AdId, AdKind) override { ++clicked; }
    void ad_closed(AdId, AdKind) override {}
    void ad_reward(AdId, AdKind) override {}
};

// In pixels from the bottom left, like touch positions. The object must have a UiRect.
Vec2 centre_of(const GameObject& o, Vec2 screen) {
    ScreenRect r = o.get_component<UiRect>()->screen_rect(screen);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// A mouse click over a house ad that hangs over a menu button, from SDL's events through the
// world's buttons: the ad takes it and the button under it hears nothing.
TEST(SdlInputAds, AClickOnAnAdPressesTheAdAndNotTheMenuButtonUnderIt) {
    LevelList levels;
    std::string error;
    ASSERT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
    struct Place {
        AdKind kind;
        const char* view;  // the ad's pressable face
    };
    const Place places[] = {
        {AdKind::banner_bottom, "banner"}, {AdKind::banner_top, "banner"}, {AdKind::rect, "rect"}};
    // Two screen shapes, three ad kinds and three menu buttons give 18 runs, each in a fresh
    // world, so no moved button or ad carries over.
    for (Vec2 size : {Vec2{1280, 720}, Vec2{720, 1280}})
        for (const Place& p : places)
            for (const char* under : {"settings_btn", "share_btn", "PlayBtn"}) {
                SCOPED_TRACE(std::to_string(int(p.kind)) + " over " + under + " at " +
                             std::to_string(int(size.x)));
                World w;
                w.input().set_screen_size(size);
                w.store().set_int("privacyPolicyAccepted", 1);
                SceneCatalog::register_scenes(w, levels);
                ASSERT_TRUE(w.load_scene_now("menu"));
                AdsSettings settings;
                settings.load_seconds = 0;
                HouseAdProvider ads(settings);
                AdClicks heard;
                AdId id = ads.request(w, p.kind);
                // The ad loads with no delay but still needs a frame and a poll before show.
                w.step(1.0 / 60);
                ads.poll(w, heard);
                ads.show(w, id);
                w.step(1.0 / 60);
                // The ad's button: the first one of the ad's view.
                UiButton* face = nullptr;
                for (UiButton* b : w.all_of<UiButton>())
                    if (b->game_object().active_in_hierarchy() &&
                        b->game_object().get_component_in_parent<HouseAdView>() &&
                        b->game_object().name() == p.view) {
                        face = b;
                        break;
                    }
                ASSERT_NE(face, nullptr);
                // The menu button is moved (and shown) under the ad's centre.
                GameObject* button = w.find_any(under);
                ASSERT_NE(button, nullptr);
                // An inactive parent would keep the button hidden, so the whole chain up to the
                // root is switched on.
                for (GameObject* o = button; o; o = o->parent()) o->set_active(true);
                w.step(1.0 / 60);
                const Vec2 at = centre_of(face->game_object(), size);
                UiRect* r = button->get_component<UiRect>();
                // Without its portrait placement, the button follows anchored_position on the tall
                // screen too.
                r->portrait.reset();
                const float scale = button->get_component_in_parent<Canvas>()->scale_factor(size);
                Vec2 off = centre_of(*button, size);
                // Screen pixels are divided by the canvas scale to get canvas units: at a scale of
                // 2, a gap of 100 pixels moves the button by 50.
                r->anchored_position.x += (at.x - off.x) / scale;
                r->anchored_position.y += (at.y - off.y) / scale;
                // Proves the button really lies under the click; otherwise its silence would mean
                // nothing.
                ASSERT_TRUE(r->screen_rect(size).contains(at));

                std::vector<std::string> clicks;
                // The observer holds a reference to `clicks`, which is destroyed before the world,
                // so it is taken off again once the click is done.
                w.statics<UiButtonClicks>().observer = [&clicks](UiButton& b) {
                    clicks.push_back(b.game_object().name());
                };
                SdlInput sdl;
                SdlInput::Actions actions;
                // Window units and pixels are the same size here, so positions need no scaling.
                sdl.set_sizes(int(size.x), int(size.y), int(size.x), int(size.y));
                // SDL counts y from the top, so the centre is flipped back: 60 from the bottom of
                // a 720 screen is 660.
                const int x = int(at.x), y = int(size.y - at.y);
                sdl.handle(mouse_button(SDL_MOUSEBUTTONDOWN, x, y), w.input(), actions);
                // Press and release get a frame each, as in a real click.
                w.step(1.0 / 60);
                sdl.handle(mouse_button(SDL_MOUSEBUTTONUP, x, y), w.input(), actions);
                w.step(1.0 / 60);
                w.step(1.0 / 60);
                // The click reaches the listener through poll, not from the button itself.
                ads.poll(w, heard);
                w.statics<UiButtonClicks>().observer = nullptr;
                // Exactly one button heard the click. This also has to hold before clicks[0] is
                // read.
                ASSERT_EQ(clicks.size(), 1u);
                EXPECT_NE(clicks[0], under);
                EXPECT_EQ(heard.clicked, 1);
            }
}

}  // namespace
}  // namespace skv
