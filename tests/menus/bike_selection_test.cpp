/*
 * Drives the bike selection screen as a player would, inside a small world built in code.
 * BikeScreen saves the cash, creates the objects, wires them into the component and runs one frame
 * so that the screen opens. The tests then press its buttons by calling its methods and let frames
 * pass between presses, because a step is refused while the bikes still slide. Results are read
 * from three places: the labels, the active flags of the objects and the saved keys in the world's
 * store.
 */
#include "menus/bike_selection.hpp"

#include <gtest/gtest.h>

#include "common/animation.hpp"
#include "common/audio_source.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

// The screen with five bikes whose slide clips last half a second, and its labels.
struct BikeScreen {
    World w;
    GameObject& screen = w.create_object("bike_selection");
    GameObject& levels = w.create_object("level_selection");
    GameObject& menu = w.create_object("main_menu");
    model_selection* ms = nullptr;
    UiText *cash = nullptr, *price = nullptr, *message = nullptr;
    GameObject *lock = nullptr, *play = nullptr, *next_btn = nullptr, *prev_btn = nullptr;

    // The cash is saved before anything is built because the opening screen reads it from the
    // store. The level screen and the main menu start inactive, so finding one of them active
    // later proves that the selection screen opened it.
    explicit BikeScreen(int cash_saved = 0) {
        w.store().set_int(keys::Score, cash_saved);
        levels.set_active(false);
        menu.set_active(false);
        auto text = [&](const char* name) {
            return &w.create_object(name, &screen).add_component<UiText>();
        };
        cash = text("score");
        price = text("purchase_txt");
        message = text("message");
        lock = &w.create_object("lock_panel", &screen);
        play = &w.create_object("play_btn", &screen);
        next_btn = &w.create_object("next_bike_btn", &screen);
        prev_btn = &w.create_object("prev_bike_btn", &screen);
        ms = &screen.add_component<model_selection>();
        // Each bike starts hidden, so a bike seen active was shown by the component. The clip
        // names are the ones the slide is played by. Half a second is about 30 frames, which is
        // why the tests wait 40 frames after a step.
        for (int i = 0; i < model_selection::kBikes; ++i) {
            GameObject& b = w.create_object("bike_" + std::to_string(i));
            Animation& a = b.add_component<Animation>();
            a.add_clip("move_right_to_center", 0.5f, false);
            a.add_clip("move_center_to_left", 0.5f, false);
            GameObject& h = w.create_object("heavy_menu", &b);
            h.add_component<Animation>().add_clip("start", 2, true);
            b.set_active(false);
            ms->bikes.push_back(&b);
        }
        ms->score = cash;
        ms->purchase_txt = price;
        ms->message = message;
        ms->lock_panel = lock;
        ms->play_btn = play;
        ms->next_bike_btn = next_btn;
        ms->prev_bike_btn = prev_btn;
        ms->next_bg = &levels;
        ms->Model_selection_bg = &screen;
        ms->prev_bg = &menu;
        // Every reference is wired before setup finishes and the first frame runs, so the
        // component finds its bikes, labels and buttons when it opens.
        w.finish_setup();
        run_frames(w, 1);
    }
    void frames(int n) { run_frames(w, n); }
    int cash_saved() { return keys::read_int(w.store(), keys::Score); }
};

TEST(ModelSelection, OpeningShowsTheFirstBikeOwnedWithTheCash) {
    BikeScreen s(1234);
    // The fixture never writes this key, so the 1 must come from the screen itself: the first bike
    // is given to the player on opening.
    EXPECT_EQ(s.w.store().get_int("Player_1Unlocked", 0), 1);
    EXPECT_EQ(s.ms->current_bike(), 0);
    EXPECT_TRUE(s.ms->bikes[0]->active_self());
    EXPECT_FALSE(s.ms->bikes[1]->active_self());
    EXPECT_EQ(s.cash->text, "1234");
    EXPECT_TRUE(s.play->active_self());
    EXPECT_FALSE(s.lock->active_self());
    EXPECT_FALSE(s.prev_btn->active_self());
    EXPECT_TRUE(s.next_btn->active_self());
}

TEST(ModelSelection, LockPanelPricesAndStepButtons) {
    BikeScreen s;
    // The list is indexed by bike, and the loop starts at 1, so the empty first entry is not
    // compared. With no cash saved, every later bike stays locked and shows its price.
    const char* labels[] = {"", "8500$", "19500$", "32500$", "50000$"};
    for (int i = 1; i < model_selection::kBikes; ++i) {
        s.ms->next_bike();
        s.frames(40);  // past the entering bike's clip
        SCOPED_TRACE(i);
        EXPECT_EQ(s.ms->current_bike(), i);
        EXPECT_TRUE(s.lock->active_self());
        EXPECT_FALSE(s.play->active_self());
        EXPECT_EQ(s.price->text, labels[i]);
        EXPECT_TRUE(s.prev_btn->active_self());
        // Index 4 is the last of the five bikes, so the button forward is hidden there and shown
        // on those before it.
        EXPECT_EQ(s.next_btn->active_self(), i < 4);
        EXPECT_FALSE(s.ms->bikes[size_t(i - 1)]->active_self()) << "the leaving bike is put away";
    }
    s.ms->next_bike();  // nothing past the fifth
    EXPECT_EQ(s.ms->current_bike(), 4);
}

TEST(ModelSelection, StepPressesDuringTheSlideAreIgnored) {
    BikeScreen s;
    s.ms->next_bike();
    // Ten frames are about a sixth of a second, well inside the half-second slide, so the next
    // press must leave the index at 1. The 30 frames after it bring the total to 40, past the
    // clip, and a press counts again.
    s.frames(10);
    s.ms->next_bike();
    EXPECT_EQ(s.ms->current_bike(), 1);
    s.frames(30);
    s.ms->next_bike();
    EXPECT_EQ(s.ms->current_bike(), 2);
    s.frames(40);
    s.ms->prev_bike();
    EXPECT_EQ(s.ms->current_bike(), 1);
    EXPECT_TRUE(s.ms->bikes[1]->active_self());
}

// A purchase needs strictly more cash than the price; the price is what is taken.
TEST(ModelSelection, PurchaseNeedsMoreCashThanThePrice) {
    struct Case {
        int bike;  // index
        int cash;
        bool bought;
        int left;
    };
    // The prices by index are 8500, 19500, 32500 and 50000. Cash equal to the price is refused and
    // left whole, while 8501 buys the 8500 bike and leaves 1. A negative balance is refused too
    // and stays at -50.
    const Case cases[] = {
        {1, 8500, false, 8500},   {1, 8501, true, 1},      {1, 0, false, 0},
        {2, 19500, false, 19500}, {2, 20000, true, 500},   {3, 32501, true, 1},
        {4, 50000, false, 50000}, {4, 90000, true, 40000}, {1, -50, false, -50},
    };
    for (const Case& c : cases) {
        BikeScreen s(c.cash);
        // The event stream has to be on before the purchase, since its text is searched below. The
        // line is expected for refusals as well as for completed purchases.
        s.w.events().set_enabled(true);
        for (int i = 0; i < c.bike; ++i) {
            s.ms->next_bike();
            s.frames(40);
        }
        s.ms->Purchase();
        SCOPED_TRACE(testing::Message() << "bike " << c.bike << " cash " << c.cash);
        EXPECT_EQ(s.cash_saved(), c.left);
        // Saved bike numbers count from 1 while the screen's index counts from 0, so index 1 is
        // looked up as player 2.
        EXPECT_EQ(s.w.store().get_int(keys::player_unlocked(c.bike + 1), 0), c.bought ? 1 : 0);
        EXPECT_EQ(s.message->text, c.bought ? "Purchased" : "Not enough cash");
        EXPECT_EQ(s.play->active_self(), c.bought);
        EXPECT_EQ(s.lock->active_self(), !c.bought);
        EXPECT_NE(s.w.events().lines().find("\"type\":\"purchase\""), std::string::npos);
        // 125 frames are slightly more than the 2 seconds the message stays up.
        s.frames(125);
        EXPECT_EQ(s.message->text, "") << "the message clears after 2 seconds";
    }
}

// A purchase is heard: coins when bought, a refusal otherwise; silent with sound off.
TEST(ModelSelection, PurchasesAreHeard) {
    struct Case {
        int cash, sound_off;
        const char* clip;
    };
    for (const Case& c : {Case{9000, 0, "coin"}, Case{100, 0, "denied"}, Case{9000, 1, ""}}) {
        BikeScreen s(c.cash);
        // A saved value of 1 turns the sound off and 0 leaves it on.
        s.w.store().set_int(keys::Sound, c.sound_off);
        // The audio source joins after the fixture has finished its own setup, so setup is
        // finished once more to take in the new component.
        AudioSource& a = s.screen.add_component<AudioSource>();
        s.w.finish_setup();
        s.ms->next_bike();
        s.frames(40);
        // Sounds recorded before this point are dropped, so the list holds only what the purchase
        // plays.
        a.one_shots.clear();
        s.ms->Purchase();
        SCOPED_TRACE(c.clip);
        ASSERT_EQ(a.one_shots.size(), std::string(c.clip).empty() ? 0u : 1u);
        if (!a.one_shots.empty()) {
            EXPECT_EQ(a.one_shots[0].clip, c.clip);
        }
    }
}

TEST(ModelSelection, ABoughtBikeIsNotPaidForTwice) {
    // After the first purchase 20000 - 8500 = 11500 is left, still more than the price. Lack of
    // cash therefore cannot stop the second call; the bike being owned must. A second charge would
    // leave 3000.
    BikeScreen s(20000);
    s.ms->next_bike();
    s.frames(40);
    s.ms->Purchase();
    s.ms->Purchase();
    EXPECT_EQ(s.cash_saved(), 11500);
}

TEST(ModelSelection, ASecondRefusalRestartsTheMessageTime) {
    BikeScreen s(10);
    s.ms->next_bike();
    s.frames(40);
    s.ms->Purchase();
    // The second refusal comes 1.5 seconds after the first. At 180 frames the first message's 2
    // seconds are over, yet the text must stand because only 90 frames have passed since the
    // second. Another 40 make 130, past its 2 seconds.
    s.frames(90);
    s.ms->Purchase();
    s.frames(90);
    EXPECT_EQ(s.message->text, "Not enough cash");
    s.frames(40);
    EXPECT_EQ(s.message->text, "");
}

TEST(ModelSelection, PlayStoresTheBikeAndItsFullHealth) {
    // Health is listed by bike index. The saved player number is one higher than the index, so
    // index 4 is stored as player 5 with health 10.
    const int health[] = {6, 6, 8, 6, 10};
    for (int bike = 0; bike < model_selection::kBikes; ++bike) {
        BikeScreen s;
        // Test mode opens the bikes without cash or a purchase, so each one can be reached and
        // played from an empty store.
        s.ms->in_test_mode = true;
        for (int i = 0; i < bike; ++i) {
            s.ms->next_bike();
            s.frames(40);
        }
        EXPECT_TRUE(s.play->active_self()) << "test mode owns every bike";
        // This confirms the bike shown and moves on to the level screen, unlike next_bike, which
        // steps to another bike.
        s.ms->next();
        s.frames(1);
        SCOPED_TRACE(bike);
        EXPECT_EQ(s.w.store().get_int(keys::Player, 0), bike + 1);
        EXPECT_EQ(keys::read_int(s.w.store(), keys::Health), health[bike]);
        EXPECT_TRUE(s.levels.active_self());
        EXPECT_FALSE(s.ms->bikes[size_t(bike)]->active_self());
    }
}

TEST(ModelSelection, BackKeyReturnsToTheMenuAndReopensOnTheFirstBike) {
    BikeScreen s;
    s.ms->next_bike();
    s.frames(40);
    s.w.input().press_back();
    s.frames(1);
    EXPECT_TRUE(s.menu.active_self());
    EXPECT_FALSE(s.screen.active_self());
    EXPECT_FALSE(s.ms->opened());
    // Activating the object again is enough to reopen the screen. It must start over on the first
    // bike and hide the second, which was showing when the back key was pressed.
    s.screen.set_active(true);
    s.frames(1);
    EXPECT_EQ(s.ms->current_bike(), 0);
    EXPECT_TRUE(s.ms->bikes[0]->active_self());
    EXPECT_FALSE(s.ms->bikes[1]->active_self());
}

TEST(ModelSelection, HelperButtonRefillsChargesAndTutorials) {
    BikeScreen s;
    // The help key starts at 1 so that a 0 afterwards proves it was written. The reads below
    // default to 1 for the same reason: a key that was never written would fail the check.
    s.w.store().set_int(keys::play_help_boost_motion, 1);
    s.ms->helper_btn();
    EXPECT_EQ(s.w.store().get_int(keys::boost_motion, 0), 10);
    EXPECT_EQ(s.w.store().get_int(keys::slow_motion, 0), 10);
    EXPECT_EQ(s.w.store().get_int(keys::play_help_boost_motion, 1), 0);
    EXPECT_EQ(s.w.store().get_int(keys::play_help_slow_motion, 1), 0);
}

}  // namespace
}  // namespace skv::test
