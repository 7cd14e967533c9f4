// The UI layer on screen: canvas order, fills, activation, text alignment, button tints,
// clean first frames.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>

#include "app/window_app.hpp"
#include "common/canvas.hpp"
#include "common/mesh_data.hpp"
#include "common/ui_button.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "platform/leak_check_pause.hpp"
#include "platform/renderer.hpp"
#include "platform/sdl_window.hpp"
#include "platform_support/render_test_support.hpp"

namespace skv {
namespace {

GameObject& canvas(World& w, const char* name, int order) {
    GameObject& c = w.create_object(name);
    c.add_component<UiRect>();
    c.add_component<Canvas>().sort_order = order;
    return c;
}

// An element at a screen rectangle (bottom-left origin; the canvas scale is 1 at 1280 x 720).
GameObject& element(World& w, GameObject& parent, const char* name, float x, float y, float wd,
                    float h) {
    GameObject& o = w.create_object(name, &parent);
    auto& r = o.add_component<UiRect>();
    r.anchor_min = r.anchor_max = {0, 0};
    r.pivot = {0, 0};
    r.anchored_position = {x, y};
    r.size = {wd, h};
    return o;
}

UiImage& image(GameObject& o, Color c, UiImage::Fill fill = UiImage::Fill::none, float amount = 1) {
    auto& img = o.add_component<UiImage>();
    img.color = c;
    img.fill = fill;
    img.fill_amount = amount;
    return img;
}

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

bool red(const uint8_t* p) {
    return p[0] > 200 && p[1] < 50 && p[2] < 50;
}
bool blue(const uint8_t* p) {
    return p[2] > 200 && p[0] < 50 && p[1] < 50;
}
bool green(const uint8_t* p) {
    return p[1] > 200 && p[0] < 50 && p[2] < 50;
}

TEST(RenderUi, CanvasesFillsAndTexts) {
    std::string why;
    if (!test::ensure_display(why)) GTEST_SKIP() << "no display: " << why;
    World w;  // no camera: the UI over a plain background
    // Drawn second (higher sort order) although created first.
    GameObject& top = canvas(w, "top", 1);
    GameObject& under = canvas(w, "under", 0);
    image(element(w, under, "backdrop", 0, 0, 1280, 720), kRed);
    image(element(w, top, "over", 0, 620, 200, 100), kBlue);

    image(element(w, top, "vertical", 300, 300, 100, 200), kGreen, UiImage::Fill::vertical, 0.25f);
    image(element(w, top, "radial", 500, 300, 200, 200), kGreen, UiImage::Fill::radial, 0.25f);
    image(element(w, top, "horizontal", 800, 300, 200, 100), kGreen, UiImage::Fill::horizontal,
          0.75f);

    GameObject& hidden = element(w, top, "hidden", 1100, 300, 100, 100);
    image(hidden, kBlue);
    hidden.set_active(false);
    image(element(w, top, "disabled", 1100, 450, 100, 100), kBlue).set_enabled(false);

    auto label = [&](const char* name, float y, UiText::Align a) {
        GameObject& o = element(w, top, name, 0, y, 1280, 60);
        auto& t = o.add_component<UiText>();
        t.text = "WWWWWW";
        t.font_size = 40;
        t.align = a;
        t.color = {1, 1, 1, 1};
    };
    label("left", 100, UiText::Align::left);
    label("right", 20, UiText::Align::right);

    GameObject& button = element(w, top, "button", 1100, 620, 150, 80);
    image(button, kGreen);
    button.add_component<UiButton>().interactable = false;
    w.finish_setup();

    WindowConfig cfg;
    cfg.vsync = false;
    cfg.screenshot_frames = 2;
    cfg.screenshot_path = test::temp_png("render-ui");
    ASSERT_EQ(WindowApp().run(w, cfg), 0);
    test::Picture pic;
    ASSERT_TRUE(pic.load(cfg.screenshot_path));
    if (!std::getenv("SKV_KEEP_PICTURES")) std::filesystem::remove(cfg.screenshot_path);
    ASSERT_EQ(pic.width, 1280);
    ASSERT_EQ(pic.height, 720);
    // Screen point (x from the left, y from the BOTTOM).
    auto at = [&](int x, int y) { return pic.at(x, 719 - y); };

    EXPECT_TRUE(blue(at(100, 670)));  // the higher canvas covers the lower one
    EXPECT_TRUE(red(at(640, 600)));
    // Vertical fill from the bottom: a quarter of 200 px.
    EXPECT_TRUE(green(at(350, 320)));
    EXPECT_TRUE(red(at(350, 380)));
    // Radial fill clockwise from the top: a quarter is the top-right quadrant.
    EXPECT_TRUE(green(at(650, 450)));
    EXPECT_TRUE(red(at(550, 450)));
    EXPECT_TRUE(red(at(650, 350)));
    EXPECT_TRUE(red(at(550, 350)));
    // Horizontal fill from the left.
    EXPECT_TRUE(green(at(940, 350)));
    EXPECT_TRUE(red(at(970, 350)));
    // Inactive objects and disabled images draw nothing.
    EXPECT_TRUE(red(at(1150, 350)));
    EXPECT_TRUE(red(at(1150, 500)));
    // Texts keep to their side.
    auto white = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    int left_l = pic.count(0, 1 - 160.f / 720, 0.3f, 1 - 100.f / 720, white);
    int left_r = pic.count(0.7f, 1 - 160.f / 720, 1, 1 - 100.f / 720, white);
    int right_l = pic.count(0, 1 - 80.f / 720, 0.3f, 1 - 20.f / 720, white);
    int right_r = pic.count(0.7f, 1 - 80.f / 720, 1, 1 - 20.f / 720, white);
    EXPECT_GT(left_l, 500);
    EXPECT_EQ(left_r, 0);
    EXPECT_GT(right_r, 500);
    EXPECT_EQ(right_l, 0);
    // A button that cannot be pressed shows its image faded over what lies beneath.
    const uint8_t* b = at(1175, 660);
    EXPECT_GT(b[0], 80);
    EXPECT_GT(b[1], 60);
    EXPECT_LT(b[1], 140);
}

TEST(RenderUi, LongTextWrapsInsideItsRect) {
    std::string why;
    if (!test::ensure_display(why)) GTEST_SKIP() << "no display: " << why;
    World w;
    GameObject& top = canvas(w, "top", 0);
    GameObject& box = element(w, top, "box", 100, 100, 240, 500);
    auto& t = box.add_component<UiText>();
    t.text = "alpha beta gamma delta epsilon zeta";
    t.font_size = 40;
    t.color = {1, 1, 1, 1};
    w.finish_setup();

    WindowConfig cfg;
    cfg.vsync = false;
    cfg.screenshot_frames = 1;
    cfg.screenshot_path = test::temp_png("render-wrap");
    ASSERT_EQ(WindowApp().run(w, cfg), 0);
    test::Picture pic;
    ASSERT_TRUE(pic.load(cfg.screenshot_path));
    if (!std::getenv("SKV_KEEP_PICTURES")) std::filesystem::remove(cfg.screenshot_path);
    auto lit = [](const uint8_t* p) { return p[0] > 128; };
    // Nothing spills past the sides of the box.
    EXPECT_EQ(pic.count(0, 0, 95.f / 1280, 1, lit), 0);
    EXPECT_EQ(pic.count(345.f / 1280, 0, 1, 1, lit), 0);
    // Three lines stack: lit rows span more than two line heights, centred on the box.
    int first = -1, last = -1;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 100; x < 340; ++x)
            if (lit(pic.at(x, y))) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    ASSERT_GE(first, 0);
    EXPECT_GT(last - first, 2 * 40 + 10);
    float middle = 719.0f - float(first + last) / 2;  // back to bottom-up
    EXPECT_NEAR(middle, 350, 20);
}

// A screen's first frame loads its fonts and sprites in the middle of the UI batch; what was
// queued before them must still be drawn with its own texture.
TEST(RenderUi, FirstFrameIsDrawnLikeTheNext) {
    std::string why;
    if (!test::ensure_display(why)) GTEST_SKIP() << "no display: " << why;
    auto build = [](World& w) {
        GameObject& top = canvas(w, "top", 0);
        image(element(w, top, "panel", 0, 0, 1280, 720), kRed);
        auto text = [&](const char* name, float y, float size, bool bold) {
            auto& t = element(w, top, name, 0, y, 1280, 100).add_component<UiText>();
            t.text = "Level 1";
            t.font_size = size;
            t.bold = bold;
            t.color = {1, 1, 1, 1};
        };
        text("title", 560, 80, true);
        image(element(w, top, "band", 0, 400, 1280, 100), kBlue);
        text("label", 250, 28, false);
        image(element(w, top, "sprite", 500, 50, 280, 150), {1, 1, 1, 1}).sprite =
            make_checker_texture({0, 1, 0, 1}, {0, 0, 1, 1}, 4);
        text("small", 0, 20, false);
        w.finish_setup();
    };
    auto shot = [&](int frames) {
        World w;
        build(w);
        WindowConfig cfg;
        cfg.vsync = false;
        cfg.screenshot_frames = frames;
        cfg.screenshot_path = test::temp_png("render-frame-" + std::to_string(frames));
        EXPECT_EQ(WindowApp().run(w, cfg), 0);
        test::Picture pic;
        EXPECT_TRUE(pic.load(cfg.screenshot_path));
        if (!std::getenv("SKV_KEEP_PICTURES")) std::filesystem::remove(cfg.screenshot_path);
        return pic;
    };
    test::Picture first = shot(1), second = shot(2);
    ASSERT_EQ(first.width, 1280);
    ASSERT_EQ(second.width, 1280);
    // The panels keep their colours next to the texts...
    EXPECT_TRUE(red(first.at(20, 719 - 300)));
    EXPECT_TRUE(blue(first.at(20, 719 - 450)));
    // ... and the first frame is the same picture as the second.
    size_t differ = 0;
    for (size_t i = 0; i < first.rgba.size(); ++i)
        if (first.rgba[i] != second.rgba[i]) ++differ;
    EXPECT_EQ(differ, 0u);
}

// A text that shows later (a popup, a result) must not bake its font in the frame it appears.
TEST(RenderUi, FontsOfHiddenTextsAreBakedBeforeTheyShow) {
    std::string why;
    if (!test::ensure_display(why)) GTEST_SKIP() << "no display: " << why;
    {
        LeakCheckPause pause;  // the system libraries' own start-up
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    {
        SdlWindow window;
        ASSERT_TRUE(window.open("fonts", 1280, 720, false, false, why)) << why;
        Renderer renderer;
        ASSERT_TRUE(renderer.init(why)) << why;
        int dw = 0, dh = 0;
        window.drawable_size(dw, dh);
        World w;
        GameObject& top = canvas(w, "top", 0);
        auto text = [&](const char* name, float size, bool bold) -> GameObject& {
            GameObject& o = element(w, top, name, 0, 0, 600, 100);
            auto& t = o.add_component<UiText>();
            t.text = "Level 1";
            t.font_size = size;
            t.bold = bold;
            return o;
        };
        text("shown", 20, false);
        GameObject& popup = text("popup", 80, true);
        popup.set_active(false);
        w.finish_setup();
        auto draw = [&] {
            LeakCheckPause pause;  // the GL driver builds and keeps state as it draws
            renderer.draw(w, dw, dh);
        };
        draw();
        EXPECT_EQ(renderer.ui().baked_font_count(), 2);
        const int shown_quads = renderer.ui().last_quad_count();
        popup.set_active(true);
        draw();
        EXPECT_EQ(renderer.ui().baked_font_count(), 2);
        EXPECT_GT(renderer.ui().last_quad_count(), shown_quads);
        // A text made later is warmed in its first frame too, and the same size twice is one
        // atlas.
        text("late", 40, false);
        text("late twin", 40, false);
        draw();
        EXPECT_EQ(renderer.ui().baked_font_count(), 3);
    }
    LeakCheckPause pause;
    SDL_Quit();
}

}  // namespace
}  // namespace skv
