// The UI builder: a layout becomes engine objects that game code finds by name.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/canvas.hpp"
#include "common/operations.hpp"
#include "common/ui_button.hpp"
#include "common/world.hpp"
#include "formats/ui_layout_file.hpp"
#include "scenes/ui_builder.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

// Records the operations called on it by name.
class Recorder : public Component {
  public:
    std::vector<std::string> calls;
    void next_level() { calls.push_back("next_level"); }
    void close() { calls.push_back("close"); }
    // Ties the operation names written in a layout to member functions. The strings here must
    // match those in kPopup's on_click.
    OpTable ops() const override {
        static constexpr OpEntry table[] = {op<&Recorder::next_level>("next_level"),
                                            op<&Recorder::close>("close")};
        return table;
    }
};

// The tests' numbers come from this text. Only the panel has a portrait placement of its own, next
// starts inactive, and the button's first target, "Canvas handler", is not an element here, so it
// must be found elsewhere in the world.
const char* kPopup = R"(
[canvas]
name = "Popup"
sort_order = 2

[palette]
panel = [0.1, 0.1, 0.2, 0.9]

[[element]]
name = "panel"
size = [600, 400]
portrait = { anchor = "bottom_stretch", size = [-40, 500], position = [0, 20] }
image = { color = "panel", sprite = "ring", fill = "vertical", fill_amount = 0.5 }

[[element]]
name = "title"
parent = "panel"
anchor = "top_stretch"
size = [0, 60]
text = { string = "Well done", size = 40, bold = true, align = "right" }

[[element]]
name = "next"
parent = "panel"
active = false
anchor = "bottom"
position = [0, 20]
size = [200, 80]
image = {}
button = { on_click = [{ object = "Canvas handler", operation = "next_level" }, { object = "panel", operation = "close" }] }
)";

// Members are built in the order declared: the world and the parsed layout have to exist before
// tree is built from them. They are destroyed in reverse, so the tree goes first and the world
// last.
struct Built {
    World w;
    std::shared_ptr<const UiLayout> layout;
    UiTree tree;
    static std::shared_ptr<const UiLayout> read() {
        UiLayoutLoad r = UiLayoutFile::parse(kPopup, "popup.toml");
        // gtest's fatal asserts need a function returning void, so a bad layout is reported by
        // throwing, which gtest counts as a failure of the running test.
        if (!r.ok()) throw std::runtime_error(r.error);
        return r.layout;
    }
    Built() : layout(read()), tree(UiBuilder::build(w, *layout)) { w.finish_setup(); }
    GameObject& at(std::string_view name) {
        GameObject* o = tree.object(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
};

TEST(UiBuilder, BuildsTheCanvasAndTheElementTree) {
    Built b;
    GameObject* root = b.tree.root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Popup");
    EXPECT_EQ(b.tree.object("Popup"), root);
    ASSERT_NE(root->get_component<Canvas>(), nullptr);
    EXPECT_EQ(root->get_component<Canvas>()->sort_order, 2);

    EXPECT_EQ(b.at("panel").parent(), root);
    EXPECT_EQ(b.at("title").parent(), &b.at("panel"));
    EXPECT_EQ(b.at("next").parent(), &b.at("panel"));
    EXPECT_EQ(b.at("panel").child(0), &b.at("title"));  // in file order
    EXPECT_FALSE(b.at("next").active_self());
    EXPECT_TRUE(b.at("title").active_self());

    auto* img = b.at("panel").get_component<UiImage>();
    ASSERT_NE(img, nullptr);
    // The colour "panel" is looked up in the palette; that the element has the same name plays no
    // part.
    EXPECT_EQ(img->color, (Color{0.1f, 0.1f, 0.2f, 0.9f}));
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->sprite->width, 128);
    EXPECT_EQ(img->fill, UiImage::Fill::vertical);
    EXPECT_FLOAT_EQ(img->fill_amount, 0.5f);
    auto* txt = b.at("title").get_component<UiText>();
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->text, "Well done");
    EXPECT_FLOAT_EQ(txt->font_size, 40);
    EXPECT_TRUE(txt->bold);
    EXPECT_EQ(txt->align, UiText::Align::right);
    EXPECT_EQ(b.at("title").get_component<UiImage>(), nullptr);
    EXPECT_EQ(b.tree.object("missing"), nullptr);
}

TEST(UiBuilder, EachOrientationGetsItsPlacement) {
    Built b;
    const UiRect* panel = b.at("panel").get_component<UiRect>();
    const UiRect* title = b.at("title").get_component<UiRect>();
    // Landscape: centred 600 x 400 at scale 1.
    ScreenRect l = panel->screen_rect({1280, 720});
    // (1280 - 600) / 2 is 340 and (720 - 400) / 2 is 160.
    EXPECT_FLOAT_EQ(l.x, 340);
    EXPECT_FLOAT_EQ(l.y, 160);
    EXPECT_FLOAT_EQ(l.w, 600);
    EXPECT_FLOAT_EQ(l.h, 400);
    // Portrait (scale 1 too): a sheet across the bottom, 20 in from each side.
    ScreenRect p = panel->screen_rect({720, 1280});
    EXPECT_FLOAT_EQ(p.x, 20);
    // On a stretched axis the size is added to the parent's width: 720 - 40 is 680.
    EXPECT_FLOAT_EQ(p.w, 680);
    EXPECT_FLOAT_EQ(p.y, 20);  // the pivot follows the anchor to the bottom edge
    EXPECT_FLOAT_EQ(p.h, 500);
    // Children follow their parent's rectangle in both.
    ScreenRect tl = title->screen_rect({1280, 720}), tp = title->screen_rect({720, 1280});
    EXPECT_FLOAT_EQ(tl.x, l.x);
    // y grows upward, so y + h is the top edge: 160 + 400 is 560 in landscape and 20 + 500 is 520
    // in portrait. The title's size of 0 across gives it the panel's full width.
    EXPECT_FLOAT_EQ(tl.y + tl.h, l.y + l.h);
    EXPECT_FLOAT_EQ(tp.w, p.w);
    EXPECT_FLOAT_EQ(tp.y + tp.h, p.y + p.h);
}

TEST(UiBuilder, ButtonsCallTheirTargetsByName) {
    Built b;
    Recorder& in_tree = b.at("panel").add_component<Recorder>();
    // The race controller is created after the screen: found by name at the click.
    GameObject& handler = b.w.create_object("Canvas handler");
    Recorder& later = handler.add_component<Recorder>();
    auto* button = b.at("next").get_component<UiButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->interactable);
    // The element is still inactive here; calling click directly runs both of its targets all the
    // same.
    button->click();
    EXPECT_EQ(later.calls, std::vector<std::string>{"next_level"});
    EXPECT_EQ(in_tree.calls, std::vector<std::string>{"close"});

    // A press and release inside the button's rectangle is a click.
    b.at("next").set_active(true);
    b.w.finish_setup();
    ScreenRect r = b.at("next").get_component<UiRect>()->screen_rect({1280, 720});
    // The panel spans 340 to 940 across and starts at 160; the button sits 20 above its bottom
    // edge and is 80 high, so the press lands at (640, 220).
    Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    b.w.input().pointer_down(centre);
    test::run_frames(b.w, 1);
    b.w.input().pointer_up();
    test::run_frames(b.w, 1);
    EXPECT_EQ(later.calls.size(), 2u);

    // A target that is gone is skipped.
    b.w.destroy(handler);
    test::run_frames(b.w, 1);
    button->click();
    // Direct click, press and release, direct click: three calls to close. later belonged to the
    // destroyed handler, so it is not read again.
    EXPECT_EQ(in_tree.calls.size(), 3u);
}

TEST(UiBuilder, BindingReportsWhatTheLayoutLacks) {
    Built b;
    EXPECT_EQ(b.tree.require("fuel_gauge"), nullptr);
    EXPECT_EQ(b.tree.require<UiText>("panel"), nullptr);  // there, but no text
    EXPECT_EQ(b.tree.require("fuel_gauge"), nullptr);     // reported once
    EXPECT_NE(b.tree.require<UiImage>("panel"), nullptr);
    // A name is listed once, in the order first missed, whether the element is absent or only
    // lacks the component.
    EXPECT_EQ(b.tree.missing(), (std::vector<std::string>{"fuel_gauge", "panel"}));
    EXPECT_TRUE(b.w.log().contains("popup.toml: expected an element 'fuel_gauge'"));
}

}  // namespace
}  // namespace skv
