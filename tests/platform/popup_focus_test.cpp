/*
 * Checks keyboard focus on popups using a small canvas with three buttons. Moves are queued on a
 * PopupFocus and take effect together in apply(), which also picks the button to focus and lights
 * it up. A pressed button calls its operation on click_counter, so the tests read there which
 * button was hit and how often.
 */
#include "platform/popup_focus.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/canvas.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"

namespace skv {
namespace {

// Counts the clicks of its buttons by name.
class click_counter : public Component {
  public:
    std::string last;
    int clicks = 0;
    void left() { note("left"); }
    void right() { note("right"); }
    void top() { note("top"); }
    // Buttons reach these methods by name, so the strings must match those that Popup passes to
    // button().
    OpTable ops() const override {
        static constexpr OpEntry table[] = {op<&click_counter::left>("left"),
                                            op<&click_counter::right>("right"),
                                            op<&click_counter::top>("top")};
        return table;
    }

  private:
    void note(std::string n) {
        last = std::move(n);
        ++clicks;
    }
};

// The world comes first among the members because the two references are bound to objects created
// in it.
struct Popup {
    World w;
    GameObject& canvas;
    click_counter& counter;
    Popup(int sort_order)
        : canvas(w.create_object("canvas")),
          counter(w.create_object("target").add_component<click_counter>()) {
        // The tests use 50 for a popup and 0 for the HUD, which must not take the focus.
        canvas.add_component<Canvas>().sort_order = sort_order;
        canvas.add_component<UiRect>().anchor_max = {1, 1};
        // Added out of reading order: the focus goes top, then left, then right.
        button("right", {200, -100});
        button("top", {0, 100});
        button("left", {-200, -100});
        w.finish_setup();
    }
    // The one string names both the button object, as in "left_button", and the operation it calls
    // on the target.
    void button(const std::string& op, Vec2 at) {
        GameObject& o = w.create_object(op + "_button", &canvas);
        UiRect& r = o.add_component<UiRect>();
        r.anchored_position = at;
        r.size = {160, 60};
        // A dark base colour, so that a lit button can be told apart: above 0.4 when focused, back
        // to 0.2 when not.
        o.add_component<UiImage>().color = {0.2f, 0.2f, 0.2f, 1};
        o.add_component<UiButton>().add_target(*w.find_any("target"), op);
    }
};

TEST(PopupFocus, ArrowsMoveInReadingOrderAndEnterPressesTheFocusedButton) {
    Popup p(50);
    PopupFocus f;
    f.apply(p.w);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.focused()->game_object().name(), "top_button");
    // The focused button is lit; the others keep their colour.
    EXPECT_GT(f.focused()->get_component<UiImage>()->color.r, 0.4f);
    f.queue(PopupFocus::Move::next);
    f.queue(PopupFocus::Move::next);
    // Both moves are carried out in this one call, in order: top to left, then left to right.
    f.apply(p.w);
    EXPECT_EQ(f.focused()->game_object().name(), "right_button");
    EXPECT_FLOAT_EQ(p.w.find_any("top_button")->get_component<UiImage>()->color.r, 0.2f);
    f.queue(PopupFocus::Move::next);  // wraps round
    f.queue(PopupFocus::Move::press);
    f.apply(p.w);
    EXPECT_EQ(p.counter.last, "top");
    // Going back from the first button wraps to the last, so the press lands on right.
    f.queue(PopupFocus::Move::previous);
    f.queue(PopupFocus::Move::press);
    f.apply(p.w);
    EXPECT_EQ(p.counter.last, "right");
    EXPECT_EQ(p.counter.clicks, 2);
}

TEST(PopupFocus, NoFocusWithoutAnOpenPopupOrOnTheHud) {
    // Two ways to have no popup: an active canvas at order 0, and one at order 50 that is switched
    // off. In both, a press already in the queue must not reach a button.
    for (int sort : {0, 50}) {
        Popup p(sort);
        if (sort) p.canvas.set_active(false);  // the popups closed
        PopupFocus f;
        f.queue(PopupFocus::Move::press);
        f.apply(p.w);
        EXPECT_FALSE(f.open()) << sort;
        EXPECT_EQ(f.focused(), nullptr);
        EXPECT_EQ(p.counter.clicks, 0);
    }
    // A popup that closes gives its button its colour back.
    Popup p(50);
    PopupFocus f;
    f.apply(p.w);
    // Held across the closing, because focused() no longer leads to the button afterwards.
    // Switching the canvas off does not destroy it, so the pointer stays valid.
    UiImage* lit = f.focused()->get_component<UiImage>();
    p.canvas.set_active(false);
    f.apply(p.w);
    EXPECT_FLOAT_EQ(lit->color.r, 0.2f);
}

}  // namespace
}  // namespace skv
