/*
 * Builds the small scene the drawing tests render, and reads a finished picture back so its pixels
 * can be sorted by colour. Picture::load fills the RGBA bytes, Picture::at hands out a pointer
 * into them, and the colour tests judge the pixel behind that pointer. Their limits belong to the
 * materials set in build_test_scene, so a change to a colour or to the light there can move pixels
 * out of their class.
 */
#include "render_test_support.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include <unistd.h>

#include "art/road_texture.hpp"
#include "common/camera.hpp"
#include "common/canvas.hpp"
#include "common/light.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "platform/xvfb_server.hpp"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace skv::test {

bool Picture::load(const std::string& path) {
    int n = 0;
    // The last argument makes stb deliver four channels whatever the file holds, which the stride
    // of 4 in at() relies on; n receives the file's own count and is not used. A failed load
    // leaves rgba as it was.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &n, 4);
    if (!data) return false;
    rgba.assign(data, data + size_t(width) * size_t(height) * 4);
    stbi_image_free(data);
    return true;
}

// Packs each pixel into one number, so (255, 128, 0) becomes 0xFF8000, and lets the set drop
// repeats. Alpha is left out: pixels that differ only there count as one colour.
int Picture::distinct_colours() const {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        seen.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    return int(seen.size());
}

// Dark to middle grey: (60, 62, 70) passes with channel gaps of 2 and 8. Blue may stray further
// from green than red may.
bool is_asphalt(const uint8_t* p) {
    int r = p[0], g = p[1], b = p[2];
    return r > 25 && r < 120 && std::abs(r - g) < 16 && std::abs(g - b) < 24;
}
bool is_bike_red(const uint8_t* p) {
    return p[0] > 120 && p[1] < 70 && p[2] < 70;
}
bool is_marker_blue(const uint8_t* p) {
    return p[2] > 120 && p[0] < 60 && p[1] < 90;
}
bool is_bar_green(const uint8_t* p) {
    return p[1] > 170 && p[0] < 80 && p[2] < 80;
}
bool is_white(const uint8_t* p) {
    return p[0] > 230 && p[1] > 230 && p[2] > 230;
}
// The classes may overlap: (30, 60, 200) is both sky and marker blue, so a count needs a region
// that holds only one of them. White such as (240, 240, 240) is no sky, since blue must lead red
// by more than 20.
bool is_sky(const uint8_t* p) {
    return p[2] > 150 && p[2] > p[0] + 20;
}

namespace {

MeshRenderer& mesh(World& w, const char* name, GameObject* parent, MeshRef m, Color c, Vec3 pos,
                   Vec3 euler = {}, TextureRef tex = nullptr) {
    GameObject& o = w.create_object(name, parent);
    o.set_local_position(pos);
    o.set_local_euler(euler);
    auto& r = o.add_component<MeshRenderer>();
    r.mesh = std::move(m);
    r.material.color = c;
    r.material.main_texture = std::move(tex);
    return r;
}

}  // namespace

void build_test_scene(World& w) {
    std::vector<Vec3> centre;
    // The road begins 40 units behind the camera, which stands at z 0, so its near end stays out
    // of the picture.
    for (int z = -40; z <= 1200; z += 20) centre.push_back({0, 0, float(z)});
    mesh(w, "road", nullptr, make_ribbon(centre, 44, false, 1.0f / 12.0f, 0.02f), {1, 1, 1, 1}, {},
         {}, make_road_texture());
    mesh(w, "ground", nullptr, make_ground(4000, 200), {0.35f, 0.6f, 0.3f, 1}, {0, -0.05f, 0});

    // The bike: a frame, two wheels across x, a rider's head.
    GameObject& bike = w.create_object("bike");
    bike.set_position({0, 0, 30});
    const Color red{0.9f, 0.08f, 0.06f, 1}, tyre{0.08f, 0.08f, 0.09f, 1};
    mesh(w, "frame", &bike, make_box({0.9f, 1.2f, 3.2f}), red, {0, 1.3f, 0});
    mesh(w, "front_wheel", &bike, make_cylinder(0.7f, 0.4f, 20), tyre, {0, 0.7f, 1.4f}, {0, 0, 90});
    mesh(w, "rear_wheel", &bike, make_cylinder(0.7f, 0.4f, 20), tyre, {0, 0.7f, -1.4f}, {0, 0, 90});
    mesh(w, "rider", &bike, make_box({1.0f, 1.6f, 0.9f}), red, {0, 2.5f, -0.4f});
    mesh(w, "helmet", &bike, make_sphere(0.45f, 16), {0.95f, 0.95f, 0.2f, 1}, {0, 3.6f, -0.3f});
    // A blue box ahead on the right (x is right).
    mesh(w, "marker", nullptr, make_box({4, 6, 4}), {0.1f, 0.25f, 0.95f, 1}, {12, 3, 70});

    GameObject& cam = w.create_object("camera");
    cam.set_position({0, 6, 0});
    cam.look_at({0, 1.5f, 30});
    cam.add_component<Camera>();

    GameObject& sun = w.create_object("sun");
    sun.set_euler({50, -30, 0});
    sun.add_component<Light>();

    GameObject& canvas = w.create_object("Canvas");
    canvas.add_component<UiRect>();
    canvas.add_component<Canvas>();
    GameObject& title = w.create_object("title", &canvas);
    auto& tr = title.add_component<UiRect>();
    tr.anchor_min = {0, 1};
    tr.anchor_max = {1, 1};
    tr.pivot = {0.5f, 1};
    tr.size = {-40, 90};
    tr.anchored_position = {0, -10};
    auto& text = title.add_component<UiText>();
    text.text = "SKARVELLO TEST RUN";
    text.font_size = 56;
    text.bold = true;

    GameObject& bar = w.create_object("bar", &canvas);
    auto& br = bar.add_component<UiRect>();
    br.anchor_min = br.anchor_max = {0, 0};
    br.pivot = {0, 0};
    br.anchored_position = {20, 20};
    br.size = {400, 40};
    auto& img = bar.add_component<UiImage>();
    img.color = {0.1f, 0.85f, 0.2f, 1};
    img.fill = UiImage::Fill::horizontal;
    // Half of the bar's 400 units are filled, so a test should look for green across 200 of them.
    img.fill_amount = 0.5f;
    w.finish_setup();
}

// The process id keeps test processes running side by side apart, but the same stem gives the same
// path within one process. An empty TMPDIR counts as unset, and no file is created here.
std::string temp_png(const std::string& stem) {
    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path dir = (tmp && *tmp) ? tmp : "/tmp";
    return (dir / (stem + "-" + std::to_string(getpid()) + ".png")).string();
}

}  // namespace skv::test
