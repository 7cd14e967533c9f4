// Every screen's shown buttons and texts stay clear of one another, and of the 3D models a
// screen shows (the bike, the prize wheel), on a landscape, a portrait and a phone screen.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/camera.hpp"
#include "common/canvas.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_button.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/intro_switch.hpp"
#include "race_flow/race_controller.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

// Opens each screen in a fresh game at several screen sizes and checks that what can be read or
// pressed stays on the screen and apart. A test builds a Game, opens a scene, reaches the wanted
// screen by clicks or messages, runs frames so it settles, then calls expect_clear. That gathers
// the live elements as pixel rectangles, compares them in pairs and holds them against the models
// projected through the scene's camera. Texts are measured by an estimate of their letters rather
// than by their boxes, so a box may overlap another as long as the letters don't.
constexpr double kFrame = 1.0 / 60;
const Vec2 kScreens[] = {{1280, 720}, {720, 1280}, {412, 915}};

const LevelList& shipped_levels() {
    // Loaded once, by the first caller, and shared by the games after it, so a load error is
    // reported only in the test that asks first.
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    // The comparisons are strict, so rectangles that merely touch are clear: one ending at x 100
    // and one starting there don't overlap.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string text(const ScreenRect& r) {
    return "[" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.w)) + "x" + std::to_string(int(r.h)) + "]";
}

void run(World& w, double seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.2 seconds are 12 frames even if the product
    // falls just short of a whole number.
    for (long i = 0, n = long(seconds * 60 + 0.5); i < n; ++i) w.step(kFrame);
}

void click(World& w, const char* button) {
    // A missing button ends only this helper, not the test that called it, which goes on with the
    // next step.
    GameObject* b = w.find(button);
    ASSERT_NE(b, nullptr) << button << " is not on screen";
    ScreenRect r = b->get_component<UiRect>()->screen_rect(w.input().screen_size());
    w.input().pointer_down({r.x + r.w / 2, r.y + r.h / 2});
    // The frame between press and release lets the game see the pointer down; the 0.8 seconds
    // afterwards give the opened screen time to settle.
    w.step(kFrame);
    w.input().pointer_up();
    run(w, 0.8);
}

// The outermost canvas an element is drawn on.
const GameObject* canvas_of(const GameObject* o) {
    const GameObject* c = o;
    // The walk doesn't stop at the first canvas, so with nested canvases the outermost wins. An
    // element under no canvas gets itself back, so callers can't assume the result has a Canvas.
    for (const GameObject* p = o; p; p = p->parent())
        if (p->get_component<Canvas>()) c = p;
    return c;
}

bool is_ancestor(const GameObject* a, const GameObject* of) {
    // Starts at the parent, so an object is not its own ancestor; callers that want the object
    // included test for it separately.
    for (const GameObject* p = of->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

struct Live {
    const GameObject* object;
    ScreenRect rect;
};

// A character's advance in ems, near enough to the game's sans-serif font.
float advance(char c, bool bold) {
    if (c == ' ') return 0.33f;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return bold ? 0.70f : 0.64f;
    if (c >= 'a' && c <= 'z') return bold ? 0.60f : 0.55f;
    // Punctuation lands here, and so does the first byte of a multi-byte character, which stands
    // for the whole character.
    return 0.6f;
}

// Where a label's letters land: its lines wrapped at spaces to its box as the renderer does,
// aligned in the box and centred on it vertically (so a long word or many lines leave it).
ScreenRect ink(const UiText& t, const ScreenRect& box, float scale) {
    const float px = t.font_size * scale;
    std::vector<float> widths;
    float line = 0, word = 0;
    bool any = false;
    auto end_word = [&] {
        // A word moves to a new line only if the line already holds something, so a word wider
        // than the box stays whole and sticks out. In a box 100 wide, a line of 70 and a word of
        // 40 make 110, so 70 is stored and the word starts the next line.
        if (line > 0 && line + word > box.w + 0.5f) {
            widths.push_back(line);
            line = 0;
        }
        line += word;
        word = 0;
    };
    for (size_t i = 0; i < t.text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(t.text[i]);
        if (c >= 0x80 && c < 0xC0) continue;  // inside a multi-byte character
        any = true;
        if (c == '\n') {
            end_word();
            widths.push_back(line);
            line = 0;
            continue;
        }
        if (c == ' ') {
            end_word();
            line += advance(' ', t.bold) * px;
            continue;
        }
        word += advance(char(c), t.bold) * px;
    }
    end_word();
    // The last line has no break after it to store it, so it is added here.
    widths.push_back(line);
    if (!any) return {};
    float w = 0;
    for (float x : widths) w = std::max(w, x);
    // Each line takes 1.17 times the font size: two lines at 20 pixels are 46.8 high. In a box 30
    // high they start 8.4 below its lower edge and end as far above the upper one.
    float h = float(widths.size()) * 1.17f * px;
    float x = t.align == UiText::Align::left    ? box.x
              : t.align == UiText::Align::right ? box.x + box.w - w
                                                : box.x + (box.w - w) / 2;
    return {x, box.y + (box.h - h) / 2, w, h};
}

// The shown buttons, non-empty texts and the panels they sit on, of the canvases named (all but the
// ad network's when none is named).
std::vector<Live> live_elements(World& w, Vec2 screen, const std::set<std::string>& canvases) {
    std::vector<Live> out;
    std::set<const GameObject*> seen;
    for (const auto& o : w.objects()) {
        if (!o->active_in_hierarchy()) continue;
        const UiRect* rect = o->get_component<UiRect>();
        if (!rect) continue;
        const std::string& canvas = canvas_of(o.get())->name();
        // With no names given, every canvas counts except the ones listed here; with names given,
        // only those count, so a popup can be checked without the HUD under it.
        if (canvases.empty()
                ? canvas.rfind("house_", 0) == 0 || canvas == "AdsManager" || canvas == "ads_test"
                : !canvases.count(canvas))
            continue;
        const auto* b = o->get_component<UiButton>();
        const auto* t = o->get_component<UiText>();
        bool shown_text =
            t && t->enabled() && t->text.find_first_not_of(" \t\n") != std::string::npos;
        bool live_button = b && b->enabled() && b->interactable;
        // A disabled button is dropped, unless the same object also shows text, in which case it
        // is measured as text.
        if (!shown_text && !live_button) continue;
        ScreenRect r = rect->screen_rect(screen);
        if (!live_button) {
            const Canvas* c = canvas_of(o.get())->get_component<Canvas>();
            // Only texts shrink to their letters. A button keeps its full rectangle, since all of
            // it can be pressed.
            r = ink(*t, r, c ? c->scale_factor(screen) : 1.0f);
            // The panel a text sits on takes its place among the live elements.
            const GameObject* p = o->parent();
            if (p && p->get_component<UiImage>() && p->get_component<UiRect>() &&
                !p->get_component<Canvas>() && !seen.count(p)) {
                // A panel holding several texts is entered once, and if it is itself a live button
                // it isn't entered again when its own turn comes.
                seen.insert(p);
                out.push_back({p, p->get_component<UiRect>()->screen_rect(screen)});
            }
        }
        if (seen.insert(o.get()).second) out.push_back({o.get(), r});
    }
    return out;
}

// Where a model's meshes land on the screen, through the scene's camera.
ScreenRect projected(World& w, const GameObject& model, Vec2 screen) {
    const Camera* cam = nullptr;
    for (const Camera* c : w.all_of<Camera>())
        if (c->game_object().active_in_hierarchy()) cam = c;
    if (!cam) return {};
    const GameObject& eye = cam->game_object();
    // The focal length in pixels, with the field of view taken as vertical; dividing by 360 halves
    // the angle and turns degrees to radians. At 60 degrees on a screen 720 high it is 360 /
    // tan(30°), about 624. It serves both axes, so a wider screen shows more at the sides.
    const float f = (screen.y / 2) / std::tan(cam->field_of_view * 3.14159265f / 360);
    float lo_x = 1e9f, lo_y = 1e9f, hi_x = -1e9f, hi_y = -1e9f;
    for (const MeshRenderer* r : w.all_of<MeshRenderer>()) {
        const GameObject& o = r->game_object();
        if (!o.active_in_hierarchy() || !r->mesh || (&o != &model && !is_ancestor(&model, &o)))
            continue;
        for (const Vertex& v : r->mesh->vertices) {
            Vec3 p = eye.inverse_transform_point(o.transform_point(v.position));
            // Points behind the eye or nearer than the near plane are left out, since dividing by
            // a zero or negative depth would throw them to the wrong place.
            if (p.z < cam->near_clip) continue;
            float x = screen.x / 2 + p.x / p.z * f, y = screen.y / 2 + p.y / p.z * f;
            lo_x = std::min(lo_x, x), hi_x = std::max(hi_x, x);
            lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y);
        }
    }
    // The bounds still hold their starting values, so no vertex was in front of the camera.
    if (hi_x < lo_x) return {};
    // The part of the model on the screen.
    lo_x = std::max(lo_x, 0.0f), lo_y = std::max(lo_y, 0.0f);
    hi_x = std::min(hi_x, screen.x), hi_y = std::min(hi_y, screen.y);
    // A model wholly off the screen gives crossed bounds after the clamping; these become a size
    // of 0, which expect_clear reports. The result is a bounding box, so an element in the corner
    // beside a round wheel still counts as over it.
    return {lo_x, lo_y, std::max(hi_x - lo_x, 0.0f), std::max(hi_y - lo_y, 0.0f)};
}

// Refuses any two live elements that overlap (a button's own label inside it aside), any
// that leave the screen, and any over one of the screen's models.
void expect_clear(World& w, Vec2 screen, const std::string& where,
                  const std::set<std::string>& canvases = {},
                  const std::vector<const char*>& models = {}) {
    SCOPED_TRACE(where + " at " + std::to_string(int(screen.x)) + "x" +
                 std::to_string(int(screen.y)));
    std::vector<Live> live = live_elements(w, screen, canvases);
    EXPECT_FALSE(live.empty());

    for (size_t i = 0; i < live.size(); ++i) {
        const Live& a = live[i];
        // Half a pixel of slack keeps rounding in the layout from counting as leaving the screen.
        EXPECT_TRUE(a.rect.x >= -0.5f && a.rect.y >= -0.5f &&
                    a.rect.x + a.rect.w <= screen.x + 0.5f &&
                    a.rect.y + a.rect.h <= screen.y + 0.5f)
            << a.object->name() << " " << text(a.rect) << " leaves the screen";
        for (size_t j = i + 1; j < live.size(); ++j) {
            const Live& b = live[j];
            // Nested elements are meant to overlap, such as a text on its panel. Siblings on one
            // panel are still compared.
            if (is_ancestor(a.object, b.object) || is_ancestor(b.object, a.object)) continue;
            EXPECT_FALSE(overlap(a.rect, b.rect))
                << a.object->name() << " " << text(a.rect) << " on " << b.object->name() << " "
                << text(b.rect);
        }
    }
    for (const char* m : models) {
        const GameObject* model = w.find(m);
        ASSERT_NE(model, nullptr) << m;
        ScreenRect r = projected(w, *model, screen);
        // Without this the model check could pass for nothing, since an empty rectangle at the
        // origin overlaps no element on the screen.
        EXPECT_GT(r.w * r.h, 0.0f) << m << " is on the screen";
        for (const Live& a : live)
            EXPECT_FALSE(overlap(a.rect, r))
                << a.object->name() << " " << text(a.rect) << " over the " << m << " " << text(r);
    }
}

struct Game {
    World w;
    // Size and saved flags are set before any scene is opened, so a scene finds them in place from
    // its first frame.
    explicit Game(Vec2 screen) {
        w.input().set_screen_size(screen);
        w.store().set_int(keys::privacyPolicyAccepted, 1);
        w.store().set_int(keys::play_help, 1);
        w.store().set_int(keys::play_help_boost_motion, 1);
        w.store().set_int(keys::play_help_slow_motion, 1);
        SceneCatalog::register_scenes(w, shipped_levels());
    }
    void open(const char* scene, double seconds = 0.2) {
        ASSERT_TRUE(w.load_scene_now(scene));
        run(w, seconds);
    }
};

TEST(ScreenLayout, TheSplashsTextsClearTheBike) {
    for (Vec2 size : kScreens) {
        Game g(size);
        g.open("bef_menu", 0.1);
        run(g.w, 4.1);  // the description is typed in full, the menu not yet loaded
        expect_clear(g.w, size, "splash", {}, {"show_bike"});
    }
}

// A screen of the menu scene: the clicks that open it from the main menu, and its models.
struct MenuScreen {
    const char* name;
    std::vector<const char*> clicks;
    std::vector<const char*> models;
};

TEST(ScreenLayout, MenuScreensKeepTheirButtonsAndTextsApart) {
    const MenuScreen screens[] = {
        {"main menu", {}, {}},
        {"settings", {"settings_btn"}, {}},
        {"bike selection", {"PlayBtn"}, {"display_bike_1"}},
        {"level selection", {"PlayBtn", "play_btn"}, {}},
        {"prize wheel", {"daily_deal_btn"}, {"wheel"}},
    };
    for (Vec2 size : kScreens)
        for (const MenuScreen& s : screens) {
            // A new game for each size and screen, so clicks made for one screen can't affect the
            // next.
            Game g(size);
            g.open("menu");
            for (const char* c : s.clicks) click(g.w, c);
            expect_clear(g.w, size, s.name, {}, s.models);
        }
}

TEST(ScreenLayout, TheGaragesStatsClearTheBike) {
    for (Vec2 size : kScreens) {
        Game g(size);
        g.open("garage", 1.0);
        expect_clear(g.w, size, "garage", {}, {"show_bike"});
    }
}

const std::set<std::string> kHud = {"Canvas", "race_start", "contact_hud"};

// Counts as long as a good run makes them, written where the race writes them.
void long_counts(World& w) {
    const std::pair<const char*, const char*> counts[] = {
        {"points_text", "4300"}, {"speed_text", "188"},          {"lap_text", "3"},
        {"lap_total", "/3"},     {"boost_pallet_counter", "10"}, {"slow_down_pallet_counter", "10"},
        {"overTakes", "430"},    {"checkPoints", "12"},          {"totalCheckPoints", "/ 12"},
        {"stars", "12"},         {"totalStars", "/ 12"},         {"revive_chances", "10"},
    };
    for (auto [name, value] : counts)
        if (GameObject* o = w.find_any(name))
            if (auto* t = o->get_component<UiText>()) t->text = value;
}
const std::set<std::string> kPopups = {"Popups", "Race controls"};

TEST(ScreenLayout, TheRaceHudAndEveryPopupKeepTheirButtonsAndTextsApart) {
    for (Vec2 size : kScreens) {
        {
            Game g(size);
            // Set before the level opens, so the scene starts with this value.
            handle_intro_and_play::ist_time(g.w) = false;
            g.open("level_1", 5.0);
            long_counts(g.w);
            expect_clear(g.w, size, "race HUD", kHud);
            g.w.find("Canvas handler")->send_message("Pause_resume");
            run(g.w, 0.5);
            expect_clear(g.w, size, "pause popup", kPopups);
            // The same message opens and closes the pause, so the second one resumes the race
            // before the revive offer is asked for.
            g.w.find("Canvas handler")->send_message("Pause_resume");
            run(g.w, 0.5);
            handle_canvas_while_playing::instance(g.w)->show_retrive_pallet("Out Of Fuel");
            run(g.w, 0.5);
            long_counts(g.w);
            expect_clear(g.w, size, "revive offer", kPopups);
            // The offer is left unanswered; after these 6 seconds the failed popup must have taken
            // its place.
            run(g.w, 6.0);
            long_counts(g.w);
            expect_clear(g.w, size, "failed popup", kPopups);
        }
        // Each outcome ends the race, so each gets a game of its own.
        for (const char* outcome : {"level_complete", "level_complete_without_both_obj"}) {
            Game g(size);
            handle_intro_and_play::ist_time(g.w) = false;
            g.open("level_1", 5.0);
            g.w.find("Canvas handler")->send_message(outcome);
            run(g.w, 1.0);
            long_counts(g.w);
            expect_clear(g.w, size, outcome, kPopups);
        }
    }
}

}  // namespace
}  // namespace skv
