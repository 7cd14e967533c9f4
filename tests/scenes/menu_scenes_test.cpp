// The menu scene's bike selection, level selection and prize wheel, driven by clicks and
// swipes through the real scenes, headless.
#include "scenes/menu_scenes.hpp"

#include <gtest/gtest.h>

#include "race_flow/intro_switch.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "common/audio_source.hpp"
#include "common/headless_device.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "menus/prize_message.hpp"
#include "menus/wheel_icon.hpp"
#include "menus/wheel_pointer.hpp"
#include "menus/wheel_spin.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/wheel_tick.hpp"
#include "ride/lane_control.hpp"
#include "scenes/scene_catalog.hpp"
#include "support/scene_fixtures.hpp"
#include "track/bike_contacts.hpp"

namespace skv {
namespace {

// The step used for nearly all the simulated time in these tests: run() turns seconds into frames
// at the same 60 a second, so the two must change together.
constexpr double kFrame = 1.0 / 60;

// The static is filled on the first call and shared by the later tests, so a failed load is
// reported only in the test that happened to call first; the others go on with whatever list
// resulted.
const LevelList& shipped_levels() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

// Cuts seconds * 60 to a whole number of frames after adding a half, so 0.7 gives 42 frames and
// 8.1 gives 486. Without the half, a product a hair under a whole number would lose its last
// frame.
void run(World& w, double seconds) {
    for (long i = 0, n = long(seconds * 60 + 0.5); i < n; ++i) w.step(kFrame);
}

// Presses and releases at the centre of a button's rectangle; the screen it opens runs its
// opening steps in the frame after.
void click(World& w, const std::string& button) {
    // A failed ASSERT returns from click alone, not from the test that called it, so a missing
    // button shows up here first and may cause further failures in the lines after the call.
    GameObject* b = w.find(button);
    ASSERT_NE(b, nullptr) << button << " is not on screen";
    // The rectangle is worked out for the input's current screen size, so the same call hits the
    // button in landscape and portrait. A button at x 100 with width 40 is pressed at x 120.
    ScreenRect r = b->get_component<UiRect>()->screen_rect(w.input().screen_size());
    w.input().pointer_down({r.x + r.w / 2, r.y + r.h / 2});
    // Press and release need a frame of their own: without this step the button would be down and
    // up again before the scene had run once.
    w.step(kFrame);
    w.input().pointer_up();
    w.step(kFrame);
    w.step(kFrame);
}

std::string text_of(World& w, const std::string& name) {
    GameObject* o = w.find(name);
    UiText* t = o ? o->get_component<UiText>() : nullptr;
    return t ? t->text : "<none>";
}

// A world with the scenes registered but none loaded, so a test can write saved values first and
// then call open(). The member order matters: unreceived is constructed from w, so w has to come
// before it, and is destroyed after it.
struct Menu {
    World w;
    test::UnreceivedSends unreceived{w};
    bool every_send_received = true;  // a test that expects a send to go unheard clears it
    explicit Menu(Vec2 screen = {1280, 720}) {
        w.input().set_screen_size(screen);
        // The purchase and prize tests search the event lines for what they did, which needs the
        // events switched on before the first click.
        w.events().set_enabled(true);
        w.store().set_int("privacyPolicyAccepted", 1);  // a player who accepted the notice
        SceneCatalog::register_scenes(w, shipped_levels());
    }
    // Loads the menu and runs its first frame. It may be called again on the same world: the store
    // keeps its values, which is how the locked level test unlocks a level and starts over.
    void open() {
        ASSERT_TRUE(w.load_scene_now("menu"));
        w.step(kFrame);
    }
    // Moves n bikes on from the one on show, so from a fresh store step_bikes(2) ends on index 2,
    // saved as bike 3. The 42 frames after each click let the change play out before the next one.
    void step_bikes(int n) {
        for (int i = 0; i < n; ++i) {
            click(w, "next_bike_btn");
            run(w, 0.7);
        }
    }
    int saved(std::string_view key) { return keys::read_int(w.store(), key); }
    // Runs at the end of each test that holds a Menu, also when an ASSERT returned early, and
    // while w and unreceived still exist. It uses EXPECT because googletest's fatal assertions
    // cannot be used in a destructor.
    ~Menu() {
        if (every_send_received) {
            EXPECT_TRUE(unreceived.names().empty()) << "sent with no receiver:\n"
                                                    << unreceived.text();
        }
    }
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
};

TEST(MenuFlow, BuyTheSecondBikeWithMoreCashThanItsPrice) {
    // The two amounts sit on either side of the rule: cash must exceed the price, not just equal
    // it. With 8500 the purchase is refused and the score stays 8500; with 8501 it goes through
    // and leaves 1.
    for (int cash : {8500, 8501}) {
        Menu m;
        m.w.store().set_int(keys::Score, cash);
        m.open();
        click(m.w, "PlayBtn");
        EXPECT_EQ(text_of(m.w, "score"), std::to_string(cash));
        m.step_bikes(1);
        EXPECT_EQ(text_of(m.w, "purchase_txt"), "8500$");
        click(m.w, "buy_btn");
        SCOPED_TRACE(cash);
        bool bought = cash == 8501;
        EXPECT_EQ(m.saved(keys::Score), bought ? 1 : 8500);
        EXPECT_EQ(m.w.store().get_int("Player_2Unlocked", 0), bought ? 1 : 0);
        EXPECT_EQ(text_of(m.w, "message"), bought ? "Purchased" : "Not enough cash");
        // The play button doubles as a sign of ownership: it is there after the purchase and
        // absent while the bike is still locked.
        EXPECT_EQ(m.w.find("play_btn") != nullptr, bought);
        // Checked for both amounts, so a refused attempt has to be logged as a purchase event too.
        EXPECT_NE(m.w.events().lines().find("\"type\":\"purchase\""), std::string::npos);
    }
}

// The bike chosen in the menu sets the race's full health and lane-change step.
TEST(MenuFlow, TheChosenBikesHealthAndLaneSpeedReachTheRace) {
    struct Case {
        int bike;  // index
        int health, step;
    };
    // Both values grow evenly with the index: health is 6 + index and the step 45 + 5 * index, so
    // index 4 gives 10 and 65. A change to one bike's handling has to be matched here.
    for (const Case& c : {Case{0, 6, 45}, Case{2, 8, 55}, Case{4, 10, 65}}) {
        Menu m;
        // Enough for either of the dearer bikes, since play_btn can be clicked only once the bike
        // is owned.
        m.w.store().set_int(keys::Score, 100000);
        m.open();
        click(m.w, "PlayBtn");
        m.step_bikes(c.bike);
        if (c.bike > 0) click(m.w, "buy_btn");
        click(m.w, "play_btn");
        SCOPED_TRACE(c.bike);
        // The saved bike counts from 1 while the case holds an index from 0, so index 4 is stored
        // as 5.
        EXPECT_EQ(m.saved(keys::Player), c.bike + 1);
        EXPECT_EQ(m.saved(keys::Health), c.health);
        ASSERT_NE(m.w.find("level_selection"), nullptr);
        click(m.w, "tap_to_continue");
        // The race does not load at the tap but after a wait; 486 frames are enough to see it
        // through.
        run(m.w, 8.1);
        ASSERT_EQ(m.w.scene_name(), "Level_1");
        m.w.input().press_confirm();  // the first race of the run shows its intro: skip it
        run(m.w, 0.1);
        GameObject* bike = m.w.find_with_tag("Player");
        ASSERT_NE(bike, nullptr);
        EXPECT_EQ(bike->get_component<swipe>()->lane_step(), c.step);
        EXPECT_EQ(bike->get_component<colission>()->health, c.health);
    }
}

// Saved values outside their range (not written by the game) give the first bike's handling.
TEST(MenuFlow, AStoredBikeOutsideItsRangeRacesAsTheFirst) {
    // One value above the five bikes and two below the first. The same number goes into the saved
    // health, and with 9, a believable health, the race must still start with 6: the stored health
    // does not count when the bike is out of range.
    for (int bad : {9, 0, -3}) {
        Menu m;
        m.w.store().set_int(keys::Player, bad);
        m.w.store().set_int(keys::Health, bad);
        handle_intro_and_play::ist_time(m.w) = false;  // as after a restart: no intro
        ASSERT_TRUE(m.w.load_scene_now("Level_1"));
        m.w.step(kFrame);
        GameObject* bike = m.w.find_with_tag("Player");
        ASSERT_NE(bike, nullptr);
        SCOPED_TRACE(bad);
        EXPECT_EQ(bike->get_component<swipe>()->lane_step(), 45);
        EXPECT_EQ(bike->get_component<colission>()->health, 6);
    }
}

TEST(MenuFlow, ALockedLevelCannotBeStarted) {
    Menu m;
    m.open();
    click(m.w, "PlayBtn");
    click(m.w, "play_btn");
    EXPECT_EQ(text_of(m.w, "lev_num_1"), "Level 1");
    click(m.w, "next_level_btn");
    run(m.w, 0.5);
    EXPECT_NE(m.w.find("lock_panel"), nullptr);
    EXPECT_EQ(m.w.find("tap_to_continue"), nullptr);
    // Sends the message straight to the screen, since the button that would start the level is
    // absent. The lock must therefore hold in the handler and not just in what is shown.
    m.w.find_any("level_selection")->send_message("play");
    // Longer than the 8.1 seconds a permitted start is given below, so a race that had begun
    // loading would have replaced the menu by now.
    run(m.w, 9);
    EXPECT_EQ(m.w.scene_name(), "menu");
    EXPECT_EQ(m.w.find("loading_cat"), nullptr);
    // Unlocked by a race, it starts.
    m.w.store().set_int(keys::level_unlocked(2), 1);
    m.open();
    click(m.w, "PlayBtn");
    click(m.w, "play_btn");
    click(m.w, "next_level_btn");
    run(m.w, 0.5);
    click(m.w, "tap_to_continue");
    run(m.w, 8.1);
    EXPECT_EQ(m.w.scene_name(), "Level_2");
}

TEST(MenuFlow, EveryLevelIsOfferedWithItsPreviewAndObjectives) {
    Menu m;
    m.open();
    click(m.w, "PlayBtn");
    click(m.w, "play_btn");
    const size_t n = shipped_levels().size();
    for (size_t i = 1; i <= n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text_of(m.w, "lev_num_" + std::to_string(i)), "Level " + std::to_string(i));
        EXPECT_NE(text_of(m.w, "objective_line_1").find("Checkpoints: "), std::string::npos);
        // The last level has nothing after it, so the loop stops clicking there and the check
        // after it expects the button to be gone.
        if (i < n) {
            click(m.w, "next_level_btn");
            run(m.w, 0.6);
        }
    }
    EXPECT_EQ(m.w.find("next_level_btn"), nullptr);
}

TEST(MenuFlow, ASpinLandsThePrizeUnderThePointerInTheStore) {
    Menu m;
    // A fixed clock makes the countdown exact: from 10:30:15 to midnight is 13:29:45, the text
    // expected below.
    static_cast<HeadlessDevice&>(m.w.device()).date = {2026, 7, 14, 10, 30, 15};
    m.open();
    EXPECT_EQ(m.saved(keys::daily_deals_chances), 2) << "the first check gives two spins";
    click(m.w, "daily_deal_btn");
    EXPECT_EQ(text_of(m.w, "chances_remm"), "2");
    EXPECT_EQ(text_of(m.w, "demaining_time"), "13:29:45");
    // Taken before the spin is spent, so the entry for a prize of spins still holds 2. The check
    // after the spin has to allow for that.
    int before[8];
    for (int i = 0; i < 8; ++i) before[i] = m.saved(daily_deals_wins::prize(i).key);
    click(m.w, "spin_btn");
    EXPECT_EQ(m.saved(keys::daily_deals_chances), 1);
    EXPECT_EQ(text_of(m.w, "chances_remm"), "1");
    GameObject* wheel = m.w.find("wheel");
    ASSERT_NE(wheel, nullptr);
    rotate_wheel* rw = wheel->get_component<rotate_wheel>();
    EXPECT_TRUE(rw->turning());
    run(m.w, 12);
    EXPECT_FALSE(rw->turning());
    // The prize is chance, so the test asks the pointer which marker it rests at and works out the
    // expected saving from that.
    int index = m.w.find("pointer")->get_component<daily_deals_wins>()->nearest_marker();
    daily_deals_wins::Prize p = daily_deals_wins::prize(index);
    // When the prize is itself a spin, the one just used comes off the same saved number: 2
    // before, plus 1 won, minus 1 spent, leaves 2. Other prizes have their own key and simply grow
    // by the amount.
    int chances_spent = p.key == keys::daily_deals_chances ? 1 : 0;
    EXPECT_EQ(m.saved(p.key), before[index] + p.amount - chances_spent);
    EXPECT_NE(m.w.events().lines().find("\"type\":\"prize\""), std::string::npos);
    // A swipe down over the wheel spends the other spin.
    Vec2 c{640, 500};
    // The pointer goes from y 500 to y 200 with a frame between press, move and release, so the
    // wheel sees a drag and not a click.
    m.w.input().pointer_down(c);
    m.w.step(kFrame);
    m.w.input().pointer_move({640, 200});
    m.w.step(kFrame);
    m.w.input().pointer_up();
    m.w.step(kFrame);
    EXPECT_TRUE(rw->turning());
    // Two spins given and two used leave 0, or 1 if the first prize was a single spin, which is
    // just what chances_spent holds. The second prize is not in yet, as the wheel is still
    // turning.
    EXPECT_EQ(m.saved(keys::daily_deals_chances), chances_spent);
    EXPECT_EQ(text_of(m.w, "chances_remm"), std::to_string(chances_spent))
        << "the swipe's spin is counted off the label";
    m.w.input().press_back();
    m.w.step(kFrame);
    m.w.step(kFrame);
    EXPECT_NE(m.w.find("PlayBtn"), nullptr) << "back to the main menu";
    EXPECT_FALSE(m.w.quit_requested()) << "the back key left the wheel only";
}

// The spin ticks while the wheel turns, the prize is typed on the win text and cleared two
// seconds later with the overlay hidden, and the main menu's wheel icon turns while spins
// are left.
TEST(MenuFlow, TheWheelTicksTypesItsPrizeAndItsMenuIconTurnsWhileSpinsRemain) {
    Menu m;
    static_cast<HeadlessDevice&>(m.w.device()).date = {2026, 7, 14, 10, 30, 15};
    m.open();
    GameObject* ring = m.w.find("daily_deal_ring");
    ASSERT_NE(ring, nullptr);
    auto* icon = m.w.find("daily_deal_btn")->get_component<is_daily_deal_present>();
    ASSERT_NE(icon, nullptr);
    float z0 = ring->local_euler().z;
    run(m.w, 1);
    EXPECT_TRUE(icon->turning());
    // Clockwise turning lowers z, and the 720 keeps the difference positive if the angle has
    // wrapped: from 10 to 280 gives 10 - 280 + 720 = 450, which is 90 degrees turned.
    float turned = std::fmod(z0 - ring->local_euler().z + 720, 360.0f);  // clockwise
    EXPECT_NEAR(turned, is_daily_deal_present::kDegreesPerSecond, 2);

    click(m.w, "daily_deal_btn");
    GameObject* wheel = m.w.find("wheel");
    ASSERT_NE(wheel, nullptr);
    auto* tick = wheel->get_component<play_tik_tik>();
    auto* tick_source = wheel->get_component<AudioSource>();
    ASSERT_NE(tick, nullptr);
    ASSERT_NE(tick_source, nullptr);
    EXPECT_EQ(tick_source->clip, "wheel_tick");
    rotate_wheel* rw = wheel->get_component<rotate_wheel>();
    ASSERT_NE(rw->transparent_image.get(), nullptr);
    // Held as a pointer so that its state can still be read after it has been hidden.
    GameObject* overlay = &rw->transparent_image->game_object();
    click(m.w, "spin_btn");
    ASSERT_TRUE(rw->turning());
    EXPECT_TRUE(tick->play_tik_tik_sound);
    // A tick restarts the clip while a peg passes, and not in between.
    int frames = 0, ticking = 0;
    // The limit of 1200 frames, 20 seconds, makes a wheel that never rests fail the check after
    // the loop instead of hanging the test.
    while (rw->turning() && frames < 60 * 20) {
        uint32_t before = tick_source->play_serial();
        m.w.step(kFrame);
        ++frames;
        // The serial changes when the clip is started again, so this counts frames with a tick, at
        // most one each. Over 400 frames the bounds below accept 9 to 299 ticks: neither silence
        // nor a restart in nearly every frame.
        ticking += tick_source->play_serial() != before;
    }
    EXPECT_FALSE(rw->turning());
    m.w.step(kFrame);  // the frame that finds it at rest
    EXPECT_GT(ticking, 8);
    EXPECT_LT(ticking, frames * 3 / 4);
    EXPECT_FALSE(tick->play_tik_tik_sound) << "off once the wheel rests";

    int index = m.w.find("pointer")->get_component<daily_deals_wins>()->nearest_marker();
    std::string label(daily_deals_wins::prize_label(index));
    auto* typing = m.w.find("win_text")->get_component<animated_text>();
    ASSERT_NE(typing, nullptr);
    EXPECT_EQ(typing->message(), label);
    EXPECT_LT(text_of(m.w, "win_text").size(), label.size()) << "typed letter by letter";
    // Letters come about 0.05 seconds apart, with 0.2 to spare: a label of 12 letters gets 0.8
    // seconds, or 48 frames.
    run(m.w, 0.05 * double(label.size()) + 0.2);
    EXPECT_EQ(text_of(m.w, "win_text"), label);
    EXPECT_TRUE(overlay->active_self());
    run(m.w, animated_text::kShownSeconds);
    EXPECT_EQ(text_of(m.w, "win_text"), "");
    EXPECT_FALSE(overlay->active_self());

    // With no spin left the icon rests once the main menu shows again.
    m.w.store().set_int(keys::daily_deals_chances, 0);
    // The saved count was set to 0 first because one of the two spins was still unused and the
    // prize may have added more; with either left, the icon would go on turning.
    m.w.input().press_back();
    run(m.w, 0.1);
    ASSERT_TRUE(m.w.find("daily_deal_btn") != nullptr);
    float z1 = ring->local_euler().z;
    run(m.w, 1);
    EXPECT_FALSE(icon->turning());
    EXPECT_EQ(ring->local_euler().z, z1);
}

// How far apart two colours read, as the web's contrast ratio does (1 to 21).
double contrast(Color a, Color b) {
    // Brings each channel to linear light, then weighs the three into one brightness. White
    // against black gives 1.05 / 0.05 = 21 and equal colours give 1, in either order of arguments.
    // Alpha plays no part, so a half clear colour counts as solid.
    auto lum = [](Color c) {
        auto lin = [](float v) {
            return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    };
    double la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Each segment of the wheel names its prize, drawn on the wheel so it turns with it, and the
// prize text stays readable over the glow that rings the slowing wheel.
TEST(MenuFlow, TheWheelsSegmentsNameTheirPrizesAndThePrizeTextReadsOverTheGlow) {
    Menu m;
    m.open();
    click(m.w, "daily_deal_btn");
    GameObject* wheel = m.w.find("wheel");
    ASSERT_NE(wheel, nullptr);
    auto* wins = m.w.find("pointer")->get_component<daily_deals_wins>();
    int labels = 0;
    for (GameObject* c : wheel->children()) {
        // rfind from position 0 can match only at the start, so this keeps the children whose name
        // begins with "label ".
        if (c->name().rfind("label ", 0) != 0) continue;
        ++labels;
        int nearest = 0;
        float best = 1e9f;
        // Pairs a label with its segment by place, using the squared distance to each marker, so a
        // label painted on the wrong segment is caught whatever its order among the children.
        for (int i = 0; i < daily_deals_wins::kMarkers; ++i) {
            Vec3 d = wins->objs[size_t(i)]->position() - c->position();
            float dist = d.x * d.x + d.y * d.y + d.z * d.z;
            if (dist < best) best = dist, nearest = i;
        }
        daily_deals_wins::Prize p = daily_deals_wins::prize(nearest);
        // The plus sign and the trailing space pin the whole number: an amount of 5 matches "+5 "
        // but not "+50 " or "+15 ".
        EXPECT_NE(c->name().find("+" + std::to_string(p.amount) + " "), std::string::npos)
            << c->name() << " on the segment of " << daily_deals_wins::prize_label(nearest);
        const MeshRenderer* r = c->get_component<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->material.main_texture);
        const std::vector<uint8_t>& px = r->material.main_texture->rgba;
        int opaque = 0;
        // Pixels are four bytes with alpha last, so the walk starts at 3. Of 1000 pixels, 101 to
        // 899 must be fully opaque, which rules out both an empty label and a solid block.
        for (size_t i = 3; i < px.size(); i += 4) opaque += px[i] == 255;
        EXPECT_GT(opaque, int(px.size() / 4) / 10) << c->name() << " draws its letters";
        EXPECT_LT(opaque, int(px.size() / 4) * 9 / 10) << c->name() << " on a clear ground";
    }
    // Without this count the loop above would pass on a wheel with no labels.
    EXPECT_EQ(labels, daily_deals_wins::kMarkers);

    click(m.w, "spin_btn");
    UiImage* glow = m.w.find("transparent_image")->get_component<UiImage>();
    Color prize = m.w.find("win_text")->get_component<UiText>()->color;
    // Stops at the first frame where the glow is at least half opaque, or after 720 frames, so its
    // colour is compared while it shows.
    for (int f = 0; f < 60 * 12 && glow->color.a < 0.5f; ++f) m.w.step(kFrame);
    EXPECT_GE(glow->color.a, 0.5f) << "the glow shows as the wheel slows";
    EXPECT_GE(contrast(prize, glow->color), 4.5) << "the prize text over the glow";
}

// The garage's test screen replays the race tutorials with full charges.
TEST(MenuFlow, TheGaragesTutorialButtonClearsTheTutorialFlagsAndFillsTheCharges) {
    Menu m;
    m.w.store().set_int(keys::play_help_boost_motion, 1);
    m.w.store().set_int(keys::play_help_slow_motion, 1);
    // Starts at 2 so that the result tells filling from adding: the button must set 10, not 12.
    m.w.store().set_int(keys::boost_motion, 2);
    ASSERT_TRUE(m.w.load_scene_now("garage"));
    run(m.w, 0.1);
    click(m.w, "helper_btn");
    EXPECT_EQ(m.saved(keys::play_help_boost_motion), 0);
    EXPECT_EQ(m.saved(keys::play_help_slow_motion), 0);
    EXPECT_EQ(m.saved(keys::boost_motion), 10);
    EXPECT_EQ(m.saved(keys::slow_motion), 10);
    EXPECT_EQ(m.w.store().get_int("Player_1Unlocked", 0), 0) << "no bike selection ran";
}

// Every screen's buttons stay on screen in both orientations.
TEST(MenuFlow, ScreensFitLandscapeAndPortrait) {
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{720, 1280}}) {
        Menu m(screen);
        m.open();
        click(m.w, "PlayBtn");
        for (const char* b : {"next_bike_btn", "play_btn", "back_btn"}) {
            GameObject* o = m.w.find(b);
            ASSERT_NE(o, nullptr) << b;
            // Measured for the same size the menu was given; a button may touch the edge, as the
            // bounds are inclusive.
            ScreenRect r = o->get_component<UiRect>()->screen_rect(screen);
            EXPECT_GE(r.x, 0) << b;
            EXPECT_GE(r.y, 0) << b;
            EXPECT_LE(r.x + r.w, screen.x) << b;
            EXPECT_LE(r.y + r.h, screen.y) << b;
        }
    }
}

}  // namespace
}  // namespace skv
