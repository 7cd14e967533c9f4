/*
 * Holds the paint of each bike and builds the texture lists for bikes and riders, which match by
 * index; the textures are made on the first call and each later call returns the same list.
 */
#include "art/bike_looks.hpp"

namespace skv {

namespace {

// Entry i also serves as the base colour of bike skin i below, so a change here alters panels and
// skin together.
constexpr Color kPaint[BikeLooks::kBikes] = {
    {0.80f, 0.10f, 0.12f, 1}, {0.98f, 0.80f, 0.08f, 1}, {0.10f, 0.62f, 0.28f, 1},
    {0.15f, 0.35f, 0.90f, 1}, {0.45f, 0.12f, 0.62f, 1},
};

}  // namespace

// An index outside 0 to 4, such as -1 or 5, gets the first paint.
Color BikeLooks::paint(int index) {
    return index >= 0 && index < kBikes ? kPaint[index] : kPaint[0];
}

// The skins are the same for every scene: made once.
std::vector<TextureRef> BikeLooks::bike_textures() {
    static const std::vector<TextureRef> kSkins = {
        make_solid_texture(kPaint[0]),
        make_checker_texture(kPaint[1], {0.10f, 0.10f, 0.10f, 1}, 4),
        make_solid_texture(kPaint[2]),
        make_checker_texture(kPaint[3], {0.92f, 0.94f, 0.98f, 1}, 6),
        make_checker_texture(kPaint[4], {0.88f, 0.70f, 0.20f, 1}, 2),
    };
    return kSkins;
}

// Keep the order of kPaint: suit i belongs to the rider of bike i.
std::vector<TextureRef> BikeLooks::rider_textures() {
    static const std::vector<TextureRef> kSkins = {
        make_solid_texture({0.12f, 0.22f, 0.55f, 1}),
        make_solid_texture({0.12f, 0.12f, 0.14f, 1}),
        make_checker_texture({0.95f, 0.95f, 0.95f, 1}, {0.10f, 0.45f, 0.20f, 1}, 8),
        make_solid_texture({0.95f, 0.45f, 0.08f, 1}),
        make_checker_texture({0.20f, 0.20f, 0.22f, 1}, {0.85f, 0.66f, 0.18f, 1}, 4),
    };
    return kSkins;
}

}  // namespace skv
