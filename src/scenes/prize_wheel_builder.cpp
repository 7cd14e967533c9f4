/*
 * Builds the prize wheel screen: a 2D layout and, in front of the camera, a 3D wheel with eight
 * prizes. Meshes and label textures are generated in code. Marker i, its colour, its label and its
 * win message are matched by index alone, so their order must stay the same throughout. The
 * pointer holds the list of markers and the wheel holds the spin and the ticking, while the
 * screen's root takes the swipe and the daily handling. The pointer and the tick spot belong to
 * the stage, not the wheel, so they stay still while it turns.
 */
#include "scenes/prize_wheel_builder.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "art/low_poly_models.hpp"
#include "common/audio_source.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_image.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "menus/daily_spins.hpp"
#include "menus/day_countdown.hpp"
#include "menus/prize_message.hpp"
#include "menus/shine_sweep.hpp"
#include "menus/wheel_pointer.hpp"
#include "menus/wheel_screen.hpp"
#include "menus/wheel_spin.hpp"
#include "menus/wheel_swipe.hpp"
#include "race_flow/wheel_tick.hpp"
#include "scenes/menu_stage.hpp"

namespace skv {

namespace {

constexpr Vec3 kStageOffset{0, 0.2f, 17};
constexpr float kRadius = 5, kMarkerRadius = 3.4f, kSwipeLength = 120;
// The label is 2.3 wide and 2.3 * 18 / 38, about 1.09, high. Centred at 4.45 it reaches from about
// 3.91 to 4.99 along the radius, just inside the wedge's edge at 5.
constexpr float kLabelRadius = 4.45f, kLabelWidth = 2.3f;  // between the marker and the rim
constexpr int kShineStep = 320;
constexpr float kPi = 3.14159265f;

// The colour of a prize: boosts orange, spins pink, slow motion cyan, cash gold, revive green.
Color prize_color(int i) {
    // The indexes follow kSegmentLabels: 0 and 5 are the boosts, 2 and 7 slow motion, and the two
    // cash prizes, 3 and 6, fall to the default.
    switch (i) {
        case 0:
        case 5:
            return {1.0f, 0.50f, 0.10f, 1};
        case 1:
            return {0.95f, 0.30f, 0.60f, 1};
        case 2:
        case 7:
            return {0.20f, 0.75f, 0.95f, 1};
        case 4:
            return {0.25f, 0.85f, 0.35f, 1};
        default:
            return {1.0f, 0.82f, 0.20f, 1};
    }
}

// The wedge of marker i: a flat fan of 45 degrees centred on the marker's angle, facing -z
// and drawn from both sides.
MeshRef wedge_mesh() {
    MeshData m;
    m.name = "wheel_wedge";
    constexpr int kSteps = 6;
    // Vertex 0 is the centre of the fan; the rim points follow as vertices 1 to 7.
    m.vertices.push_back({{0, 0, 0}, {0, 0, -1}, {0.5f, 0.5f}});
    for (int s = 0; s <= kSteps; ++s) {
        // Six steps over 45 degrees are 7.5 each: s = 0 gives -22.5, s = 3 gives 0 at the top and
        // s = 6 gives 22.5, so neighbouring wedges meet exactly.
        float a = (-22.5f + 45.0f * float(s) / kSteps) * kPi / 180;
        m.vertices.push_back({{kRadius * std::sin(a), kRadius * std::cos(a), 0}, {0, 0, -1}, {}});
    }
    for (uint32_t s = 1; s <= kSteps; ++s) {
        // Each triangle is added twice with opposite winding, which is what makes the wedge
        // visible from both sides. The last step, s = 6, uses vertices 6 and 7.
        m.indices.insert(m.indices.end(), {0, s, s + 1});
        m.indices.insert(m.indices.end(), {0, s + 1, s});
    }
    return std::make_shared<const MeshData>(std::move(m));
}

// A 5 x 7 pixel font with the letters the prize labels use; rows from the top.
const char* const* glyph(char c) {
    struct Glyph {
        char c;
        const char* rows[7];
    };
    static const Glyph kFont[] = {
        {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    };
    // The table is static, so the returned rows stay valid. A character it lacks gives null, so a
    // new label may need new glyphs here.
    for (const Glyph& g : kFont)
        if (g.c == c) return g.rows;
    return nullptr;
}

// The two lines of a segment's label: the amount and what it is.
struct SegmentLabel {
    const char* amount;
    const char* what;
};
// The order is that of the markers, and must also match daily_deals_wins::prize_label and
// prize_color.
constexpr SegmentLabel kSegmentLabels[daily_deals_wins::kMarkers] = {
    {"+1", "BOOST"},  {"+1", "SPIN"},  {"+2", "SLOW"},   {"+500", "CASH"},
    {"+1", "REVIVE"}, {"+2", "BOOST"}, {"+750", "CASH"}, {"+1", "SLOW"},
};

// A label's texture: white letters with a dark outline on a clear ground, each font pixel
// drawn as a block of kCell texels, the lines centred.
TextureRef label_texture(const SegmentLabel& label) {
    // A letter takes 5 columns and a gap, so six letters and a one-pixel border need 38 columns;
    // two lines need 18 rows. With 4 texels per pixel the texture is 152 x 72.
    constexpr int kCell = 4, kCols = 6 * 6 + 2, kRows = 2 * 8 + 2;
    TextureData t;
    t.name = std::string("wheel_label_") + label.amount + label.what;
    t.width = kCols * kCell;
    t.height = kRows * kCell;
    t.rgba.assign(size_t(t.width) * size_t(t.height) * 4, 0);
    std::vector<int> ink(size_t(kCols) * kRows, 0);  // 0 clear, 1 outline, 2 letter
    // Keeps the larger value, so a letter's outline cannot cover a neighbouring letter drawn
    // earlier. Pixels outside the grid are dropped, which cuts off a text of more than six letters
    // instead of writing out of bounds.
    auto put = [&](int x, int y, int v) {
        if (x >= 0 && x < kCols && y >= 0 && y < kRows)
            ink[size_t(y) * kCols + size_t(x)] = std::max(ink[size_t(y) * kCols + size_t(x)], v);
    };
    const char* lines[2] = {label.amount, label.what};
    for (int line = 0; line < 2; ++line) {
        int n = int(std::string_view(lines[line]).size());
        // A line of n letters is n * 6 - 1 wide, without the last gap. "REVIVE" is 35 wide and
        // starts at column 1, while "+1" is 11 wide and starts at 13. The lines start at rows 1
        // and 10, so their outlines fill rows 0 to 8 and 9 to 17 without touching.
        int x0 = (kCols - (n * 6 - 1)) / 2, y0 = 1 + line * 9;
        for (int k = 0; k < n; ++k) {
            const char* const* rows = glyph(lines[line][k]);
            // An unknown character leaves a blank of normal width, since the position comes from
            // k.
            if (!rows) continue;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 5; ++x)
                    if (rows[y][x] == '#') {
                        // Marks the 3 x 3 block around the pixel as outline; the centre is then
                        // raised to letter.
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                put(x0 + k * 6 + x + dx, y0 + y + dy, 1);
                        put(x0 + k * 6 + x, y0 + y, 2);
                    }
        }
    }
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            int v = ink[size_t(y / kCell) * kCols + size_t(x / kCell)];
            uint8_t* px = &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
            // Clear texels get the outline's dark colour too, so blending across the edge adds no
            // light fringe.
            uint8_t c = v == 2 ? 255 : 20;
            px[0] = px[1] = px[2] = c;
            px[3] = v ? 255 : 0;
        }
    return std::make_shared<const TextureData>(std::move(t));
}

// A flat quad of `w` x `h` centred on the origin, facing -z, the texture upright.
MeshRef label_quad(float w, float h) {
    MeshData m;
    m.name = "wheel_label";
    float x = w / 2, y = h / 2;
    // Texture row 0 is the top of the text, so the top corners take v = 0 and the bottom ones v =
    // 1.
    m.vertices = {{{-x, y, 0}, {0, 0, -1}, {0, 0}},
                  {{x, y, 0}, {0, 0, -1}, {1, 0}},
                  {{x, -y, 0}, {0, 0, -1}, {1, 1}},
                  {{-x, -y, 0}, {0, 0, -1}, {0, 1}}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return std::make_shared<const MeshData>(std::move(m));
}

// Angles start at the top and run clockwise as the viewer sees it: 0 gives (0, radius) and 90
// gives (radius, 0).
Vec3 on_wheel(float degrees, float radius, float z) {
    float a = degrees * kPi / 180;
    return {radius * std::sin(a), radius * std::cos(a), z};
}

// Where peg i sits on the resting wheel: halfway between two prize markers.
Vec3 peg_position(int i) {
    // Peg 0 is at 22.5 degrees and peg 7 at 337.5, which is 22.5 to the left of the top. These are
    // the borders between wedges.
    return on_wheel(45.0f * float(i) + 22.5f, kRadius - 0.1f, -0.3f);
}

// The ticking: a tick while a peg is near the spot beside the pointer where the last peg
// rests, so the first peg of the list (that one) sets the nearness to its margin alone.
void attach_ticking(World& w, GameObject& stage, GameObject& wheel) {
    constexpr int kLast = daily_deals_wins::kMarkers - 1;
    GameObject& spot = w.create_object("tick_spot", &stage);
    // The spot hangs on the stage at the last peg's resting place, so it stays there while the
    // pegs turn past it.
    spot.set_local_position(peg_position(kLast));
    AudioSource& source = wheel.add_component<AudioSource>();
    source.clip = "wheel_tick";
    play_tik_tik& tick = wheel.add_component<play_tik_tik>();
    tick.distance_from = &spot;
    for (int k = 0; k < daily_deals_wins::kMarkers; ++k) {
        // Starts with the last peg and wraps round: with eight markers the order is 7, 0, 1 and so
        // on up to 6. The names count from 1, so index 7 is "peg_8".
        int i = (kLast + k) % daily_deals_wins::kMarkers;
        if (GameObject* peg = wheel.find("peg_" + std::to_string(i + 1))) tick.objs.push_back(peg);
    }
}

// The typed prize message on the win text: one message per marker, the overlay hidden once
// it has been shown.
void attach_prize_message(GameObject& win_text, GameObject& wheel) {
    animated_text& t = win_text.add_component<animated_text>();
    // Message i has to belong to marker i, as the list is filled by index.
    for (int i = 0; i < daily_deals_wins::kMarkers; ++i)
        t.allMessages.emplace_back(daily_deals_wins::prize_label(i));
    t.AllTextRefugee = win_text.get_component<UiText>();
    t.rotating_wheel = &wheel;
}

// Builds the wheel under the stage and adds the markers to `wins` in index order. The local z
// values set the layers: the viewer is on the -z side, so the wedges at -0.08 lie behind the
// labels at -0.2, and the markers at -0.4 stand in front of both.
GameObject& build_wheel(World& w, GameObject& stage, daily_deals_wins& wins) {
    GameObject& wheel = w.create_object("wheel", &stage);
    // The rim behind the wedges, and the hub in front.
    LowPolyModels::add_mesh(w, &wheel, "rim", LowPolyModels::unit_cylinder(),
                            {0.12f, 0.12f, 0.16f, 1}, {0, 0, 0.15f}, {90, 0, 0},
                            {2 * kRadius + 0.8f, 0.3f, 2 * kRadius + 0.8f});
    MeshRef wedge = wedge_mesh();
    for (int i = 0; i < daily_deals_wins::kMarkers; ++i) {
        // Steps of 45 degrees close the circle only with eight markers.
        float angle = 45.0f * float(i);
        Color c = prize_color(i);
        // Odd wedges are darkened to three quarters, so neighbours stay apart to the eye.
        Color shade = i % 2 ? Color{c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, 1} : c;
        // The z turn is negative because a positive one runs counterclockwise, against on_wheel.
        // For i = 2 the angle is 90, and turning by -90 brings the wedge's middle from the top to
        // the right, where on_wheel puts the marker.
        LowPolyModels::add_mesh(w, &wheel, "wedge_" + std::to_string(i + 1), wedge, shade,
                                {0, 0, -0.08f}, {0, 0, -angle});
        GameObject& marker = LowPolyModels::add_mesh(
            w, &wheel, "prize_" + std::to_string(i + 1), LowPolyModels::unit_sphere(),
            {0.98f, 0.98f, 0.96f, 1}, on_wheel(angle, kMarkerRadius, -0.4f), {}, {1, 1, 0.4f});
        // The icon is a child of the marker, so its offset and size are scaled by the marker's
        // flattened {1, 1, 0.4}.
        LowPolyModels::add_mesh(w, &marker, "icon", LowPolyModels::unit_box(), c, {0, 0, -0.5f},
                                {0, 0, 45}, {0.5f, 0.5f, 0.2f});
        // The position in this list is the prize's index, so markers must be added in loop order.
        wins.objs.push_back(&marker);
        // The prize's name between the marker and the rim, upright under the pointer.
        static const MeshRef quad = label_quad(kLabelWidth, kLabelWidth * 18 / 38);
        GameObject& label = LowPolyModels::add_mesh(
            w, &wheel,
            std::string("label ") + kSegmentLabels[i].amount + " " + kSegmentLabels[i].what, quad,
            {1, 1, 1, 1}, on_wheel(angle, kLabelRadius, -0.2f), {0, 0, -angle});
        Material& look = label.get_component<MeshRenderer>()->material;
        look.main_texture = label_texture(kSegmentLabels[i]);
        // Unlit keeps the white letters equally bright wherever the wheel has turned, and
        // transparency lets the wedge show around them.
        look.unlit = true;
        look.transparent = true;
        label.get_component<MeshRenderer>()->cast_shadow = false;
        LowPolyModels::add_mesh(w, &wheel, "peg_" + std::to_string(i + 1),
                                LowPolyModels::unit_cylinder(), {0.92f, 0.92f, 0.95f, 1},
                                peg_position(i), {90, 0, 0}, {0.35f, 0.6f, 0.35f});
    }
    LowPolyModels::add_mesh(w, &wheel, "hub", LowPolyModels::unit_cylinder(),
                            {0.95f, 0.85f, 0.30f, 1}, {0, 0, -0.35f}, {90, 0, 0},
                            {1.4f, 0.5f, 1.4f});
    return wheel;
}

}  // namespace

// Builds the screen closed and returns its root. `main_menu` may be null and is only passed on to
// the handler. Elements the layout lacks come back as null, and the steps that need one check for
// it.
GameObject& build_prize_wheel(World& world, GameObject* main_menu) {
    UiTree ui = MenuStage::build_screen(world, "prize_wheel");
    // The daily check runs at every load of the menu, whether the wheel is opened or not.
    if (GameObject* canvas = ui.root()) canvas->add_component<same_day_or_not>();
    GameObject* root = ui.require("prize_wheel");
    // Without the panel in the layout an empty object takes its name and place, so the wheel still
    // has a parent and the screen can be found by name.
    if (!root) root = &world.create_object("prize_wheel", ui.root());
    root->set_active(false);

    // The stage takes the camera's pose at this moment, so the camera has to be in place before
    // this call. As a child of the root it is shown and hidden with the screen.
    GameObject& stage = MenuStage::in_front_of_camera(world, *root, "wheel_stage", kStageOffset);
    GameObject& pointer = world.create_object("pointer", &stage);
    // Sits at 5.2, just above the wedges' edge at 5, and at -0.6 in front of the pegs at -0.3.
    pointer.set_local_position({0, kRadius + 0.2f, -0.6f});
    LowPolyModels::add_mesh(world, &pointer, "pointer_body", LowPolyModels::unit_box(),
                            {0.90f, 0.12f, 0.18f, 1}, {0, 0.5f, 0}, {0, 0, 45}, {1.1f, 1.1f, 0.5f});
    // Created before the wheel because build_wheel fills its list of markers.
    daily_deals_wins& wins = pointer.add_component<daily_deals_wins>();
    wins.win_text = ui.require("win_text");
    GameObject& wheel = build_wheel(world, stage, wins);

    // Needs the finished wheel, as it finds the pegs by name.
    attach_ticking(world, stage, wheel);
    rotate_wheel& rw = wheel.add_component<rotate_wheel>();
    rw.main_obj = root;
    rw.daily_deal_win_obj = &pointer;
    rw.transparent_image = ui.require<UiImage>("transparent_image");

    root->add_component<AudioSource>();
    // The message is attached only if the layout has the win text; the wheel itself is built
    // either way.
    if (GameObject* t = wins.win_text.get()) {
        t->add_component<AudioSource>();
        attach_prize_message(*t, wheel);
    }
    daily_deal_handler& h = root->add_component<daily_deal_handler>();
    h.prev_cat = main_menu;
    h.no_more_daily_deals = ui.require("no_more_daily_deals");
    h.wheel = &wheel;
    h.shine = ui.require("shine");
    h.chances_remm = ui.require<UiText>("chances_remm");

    // The swipe is taken by the screen's root, while `wheel` names the object it acts on.
    swape_wheel& sw = root->add_component<swape_wheel>();
    sw.swape_distt = kSwipeLength;
    sw.wheel = &wheel;

    if (GameObject* t = ui.require("demaining_time")) t->add_component<demaining_time>();
    if (GameObject* s = ui.require("shine_bar"))
        s->add_component<shine_movement>().move_step = kShineStep;
    return *root;
}

}  // namespace skv
