// Buttons: a click calls the targets, and the world's click observer hears each click once.

#include "common/ui_button.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/canvas.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"

namespace skv {
namespace {

// Clicks another button when poked, as a panel's button may press a default one.
class Relay : public Component {
  public:
    UiButton* next = nullptr;
    int pokes = 0;
    void poke() {
        ++pokes;
        if (next) next->click();
    }
    OpTable ops() const override {
        static constexpr OpEntry table[] = {op<&Relay::poke>("poke")};
        return table;
    }
};

TEST(UiButton, TheClickObserverHearsOnlyTheOutermostClick) {
    World w;
    GameObject& relay_object = w.create_object("relay");
    Relay& relay = relay_object.add_component<Relay>();
    Relay& sink = w.create_object("sink").add_component<Relay>();
    GameObject& a = w.create_object("a");
    GameObject& b = w.create_object("b");
    UiButton& first = a.add_component<UiButton>();
    UiButton& second = b.add_component<UiButton>();
    first.add_target(relay_object, "poke");
    second.add_target("sink", "poke");  // found by name at the click
    w.finish_setup();
    relay.next = &second;
    std::vector<std::string> heard;
    w.statics<UiButtonClicks>().observer = [&heard](UiButton& u) {
        heard.push_back(u.game_object().name());
    };
    first.click();  // pokes the relay, which clicks the second button
    second.click();
    EXPECT_EQ(relay.pokes, 1);
    EXPECT_EQ(sink.pokes, 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(w.statics<UiButtonClicks>().depth, 0);
    w.statics<UiButtonClicks>().observer = nullptr;
    first.click();
    EXPECT_EQ(sink.pokes, 3);
    EXPECT_EQ(heard.size(), 2u);
}

// A tap on two buttons drawn one over the other presses only the one on top: the higher
// canvas sort order, else the later made; a shown button on top that takes no press still
// covers the one beneath.
TEST(UiButton, ATapPressesOnlyTheTopmostButtonUnderIt) {
    struct Case {
        int lower_order, upper_order;
        bool upper_interactable;
        const char* pressed;  // "" for none
    };
    const Case cases[] = {
        {0, 10, true, "upper"},
        {10, 0, true, "lower"},
        {5, 5, true, "upper"},  // the later made is drawn over
        {0, 10, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lower_order) + " " + std::to_string(c.upper_order));
        World w;
        w.input().set_screen_size({1280, 720});
        Relay& sink = w.create_object("sink").add_component<Relay>();
        std::vector<std::string> heard;
        w.statics<UiButtonClicks>().observer = [&heard](UiButton& u) {
            heard.push_back(u.game_object().name());
        };
        for (auto [name, order] : {std::pair{"lower", c.lower_order}, {"upper", c.upper_order}}) {
            GameObject& root = w.create_object(std::string(name) + "_canvas");
            root.add_component<Canvas>().sort_order = order;
            UiRect& full = root.add_component<UiRect>();
            full.anchor_min = {0, 0};
            full.anchor_max = {1, 1};
            full.size = {0, 0};
            GameObject& b = w.create_object(name, &root);
            UiRect& r = b.add_component<UiRect>();
            r.size = {300, 100};
            UiButton& button = b.add_component<UiButton>();
            button.add_target("sink", "poke");
            button.interactable = std::string(name) == "lower" || c.upper_interactable;
        }
        w.finish_setup();
        w.input().pointer_down({640, 360});
        w.step(1.0 / 60);
        w.input().pointer_up();
        w.step(1.0 / 60);
        w.statics<UiButtonClicks>().observer = nullptr;
        EXPECT_EQ(heard,
                  *c.pressed ? std::vector<std::string>{c.pressed} : std::vector<std::string>{});
        EXPECT_EQ(sink.pokes, *c.pressed ? 1 : 0);
    }
}

}  // namespace
}  // namespace skv
