// Buttons: a click calls the targets, and the world's click observer hears each click once.

#include "common/ui_button.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace skv
