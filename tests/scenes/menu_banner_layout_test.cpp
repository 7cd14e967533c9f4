// The menu screens' live buttons (and the bike's price) stay clear of every place the house
// banners hang, on a landscape, a portrait and a phone screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/ad_provider.hpp"
#include "common/ui_button.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "scenes/house_ad_provider.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

constexpr double kFrame = 1.0 / 60;

const LevelList& shipped_levels() {
    // A local static, so the files are read at the first call and shared by the later ones. The
    // check is an EXPECT because an ASSERT can't return from a lambda that gives back a value.
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    // Strict comparisons let rectangles touch: one from 0 to 100 and one starting at 100 don't
    // overlap, as 100 < 100 is false.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string text(const ScreenRect& r) {
    // Fractions are cut off, so an overlap of less than a pixel can read like a mere touch in the
    // message.
    return "[" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.w)) + "x" + std::to_string(int(r.h)) + "]";
}

// HouseAdProvider::poll needs a listener to report to; this one ignores the reports, as the test
// looks for the banner in the world instead.
struct Unheard : AdListener {
    void ad_loaded(AdId, AdKind) override {}
    void ad_failed(AdId, AdKind, std::string_view) override {}
    void ad_opened(AdId, AdKind) override {}
    void ad_clicked(AdId, AdKind) override {}
    void ad_closed(AdId, AdKind) override {}
    void ad_reward(AdId, AdKind) override {}
};

struct Banner {
    const char* name;
    ScreenRect rect;
};

// Where the house network draws a banner of each kind the menu can show on this screen.
std::vector<Banner> banner_places(Vec2 screen) {
    std::vector<Banner> out;
    for (auto [kind, name] : {std::pair{AdKind::banner_bottom, "bottom banner"},
                              std::pair{AdKind::banner_top, "top banner"}}) {
        // A new world for each kind, so the search for "banner" can't find the one of the kind
        // before.
        World w;
        w.input().set_screen_size(screen);
        AdsSettings s;
        // With no loading time, one frame and one poll are enough before show; the banner is then
        // looked up a frame later.
        s.load_seconds = 0;
        HouseAdProvider ads(s);
        Unheard heard;
        AdId id = ads.request(w, kind);
        w.step(kFrame);
        ads.poll(w, heard);
        ads.show(w, id);
        w.step(kFrame);
        GameObject* b = w.find("banner");
        EXPECT_NE(b, nullptr) << name;
        // A banner that wasn't found is left out, and the caller's check for two entries then
        // stops the test.
        if (b) out.push_back({name, b->get_component<UiRect>()->screen_rect(screen)});
    }
    return out;
}

void run(World& w, double seconds) {
    // The added half rounds to the nearest frame: 0.8 s gives 48 frames even if the product comes
    // out a hair below 48.
    for (long i = 0, n = long(seconds * 60 + 0.5); i < n; ++i) w.step(kFrame);
}

// Press and release fall in separate frames, and the 0.8 s afterwards lets the screen that opens
// settle before it is measured. A failed ASSERT leaves this helper but not its caller.
void click(World& w, const char* button) {
    GameObject* b = w.find(button);
    ASSERT_NE(b, nullptr) << button << " is not on screen";
    ScreenRect r = b->get_component<UiRect>()->screen_rect(w.input().screen_size());
    w.input().pointer_down({r.x + r.w / 2, r.y + r.h / 2});
    w.step(kFrame);
    w.input().pointer_up();
    run(w, 0.8);
}

// A screen of the menu scene: the clicks that open it from the main menu.
struct Screen {
    const char* name;
    std::vector<const char*> clicks;
    const char* shows;  // a button of the screen
};

// Opens each of the seven screens at each of the three sizes, in a world of its own, so no click
// or saved value carries over from one case to the next.
TEST(MenuLayout, NoLiveButtonSitsUnderABanner) {
    const Screen screens[] = {
        {"main menu", {}, "quit_btn"},
        {"settings", {"settings_btn"}, "CloseSettingBtn"},
        {"quit dialog", {"quit_btn"}, "quit_yes_btn"},
        {"bike selection", {"PlayBtn"}, "play_btn"},
        {"a bike to buy", {"PlayBtn", "next_bike_btn"}, "buy_btn"},
        {"level selection", {"PlayBtn", "play_btn"}, "tap_to_continue"},
        {"prize wheel", {"daily_deal_btn"}, "spin_btn"},
    };
    for (Vec2 size : {Vec2{1280, 720}, Vec2{720, 1280}, Vec2{412, 915}}) {
        std::vector<Banner> banners = banner_places(size);
        ASSERT_EQ(banners.size(), 2u);
        for (const Screen& s : screens) {
            World w;
            w.input().set_screen_size(size);
            // Saved before the menu loads, so the clicks start from the main menu of a player who
            // has accepted the privacy notice.
            w.store().set_int(keys::privacyPolicyAccepted, 1);
            SceneCatalog::register_scenes(w, shipped_levels());
            ASSERT_TRUE(w.load_scene_now("menu"));
            run(w, 0.2);
            for (const char* c : s.clicks) click(w, c);
            std::string where = s.name + std::string(" at ") + std::to_string(int(size.x)) + "x" +
                                std::to_string(int(size.y));
            SCOPED_TRACE(where);
            std::vector<GameObject*> live;
            for (const auto& o : w.objects()) {
                auto* b = o->get_component<UiButton>();
                if (b && b->interactable && b->is_active_and_enabled()) live.push_back(o.get());
            }
            // Shows that the clicks reached the intended screen; without it the overlap checks
            // could pass on the wrong one.
            EXPECT_NE(std::find_if(live.begin(), live.end(),
                                   [&](GameObject* o) { return o->name() == s.shows; }),
                      live.end())
                << s.shows << " is not live";
            // The price is not gathered by the button loop above, so it is added by name on the
            // screens that have it.
            if (GameObject* price = w.find("purchase_txt")) live.push_back(price);
            for (size_t i = 0; i < live.size(); ++i) {
                GameObject* o = live[i];
                ScreenRect r = o->get_component<UiRect>()->screen_rect(size);
                // Nor on one another, so moving them off the banners stacks none.
                for (size_t j = i + 1; j < live.size(); ++j) {
                    // Starting at i + 1 compares a pair once and no object with itself: four
                    // objects make six pairs.
                    ScreenRect q = live[j]->get_component<UiRect>()->screen_rect(size);
                    EXPECT_FALSE(overlap(r, q)) << o->name() << " " << text(r) << " on "
                                                << live[j]->name() << " " << text(q);
                }
                for (const Banner& b : banners)
                    EXPECT_FALSE(overlap(r, b.rect)) << o->name() << " " << text(r) << " under the "
                                                     << b.name << " " << text(b.rect);
            }
        }
    }
}

}  // namespace
}  // namespace skv
