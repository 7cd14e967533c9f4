/*
 * Paints the ground, facade and roof textures pixel by pixel from hashed noise. Each maker raises
 * the size to a minimum, takes a blank texture, works out one colour per pixel by mixing and
 * scaling, and stores it with put. There is no random state: the same arguments give the same
 * picture, and calls may come in any order. The noise wraps at the edges of the unit square, so
 * repeats join without a seam.
 */
#include "art/surface_textures.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace skv {

namespace {

// A deterministic hash of a lattice point, in [0, 1).
float hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so large products are well defined. The seed gives
    // each use its own pattern over the same points.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Only the low 16 bits count, and the largest result is 65535/65536, just under 1.
    return float(h & 0xffffu) / 65536.0f;
}

// Smooth noise on a lattice of `period` cells across the unit square, wrapping at its edges.
float value_noise(float u, float v, int period, uint32_t seed) {
    const float x = u * float(period), y = v * float(period);
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    // The eased fractions have zero slope at the lattice lines, which hides the cell borders that
    // a straight blend would show.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) {
        // The double modulo also brings negatives into range: with period 4, column 4 becomes 0
        // and -1 becomes 3. That is what makes the right edge meet the left.
        return hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Octaves of noise from `period` cells up, in [0, 1).
float fbm(float u, float v, int period, int octaves, uint32_t seed) {
    float sum = 0, weight = 0, w = 1;
    for (int o = 0; o < octaves; ++o) {
        // Period 4 with 3 octaves samples 4, 8 and 16 cells with weights 1, 0.5 and 0.25. Dividing
        // by their sum, 1.75, keeps the result below 1. At least one octave is needed, or the
        // division is 0 by 0.
        sum += value_noise(u, v, period << o, seed + uint32_t(o)) * w;
        weight += w;
        w *= 0.5f;
    }
    return sum / weight;
}

// t is not clamped, so callers keep it within 0 and 1. The result is opaque whatever the alphas of
// a and b.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

Color scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

void put(TextureData& t, int x, int y, Color c) {
    // Rows follow each other at four bytes a pixel: at width 256, x = 3 and y = 2 start at byte
    // (512 + 3) * 4 = 2060. Coordinates are not checked.
    uint8_t* p = &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
    p[0] = channel_byte(c.r);
    p[1] = channel_byte(c.g);
    p[2] = channel_byte(c.b);
    p[3] = 255;
}

// Needs e0 and e1 to differ. Between 0.3 and 0.7, an x of 0.4 gives t = 0.25 and a result of about
// 0.16.
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

TextureRef make_ground_texture(GroundLook look, Color a, Color b, int size) {
    size = std::max(size, 16);
    TextureData t = blank_texture("ground", size, size);
    const Color snow{0.92f, 0.94f, 0.98f, 1}, rock{0.50f, 0.49f, 0.47f, 1};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampled at pixel centres, so u and v stay strictly between 0 and 1.
            const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            const float patches = fbm(u, v, 4, 3, 11);
            const float grain = hash(x, y, 5) - 0.5f;
            // Patches below 0.3 are pure a and those above 0.7 pure b, with a soft border between.
            Color c = mix(a, b, smooth(0.3f, 0.7f, patches));
            switch (look) {
                case GroundLook::grass:
                case GroundLook::alpine: {
                    // Tufts: fine noise, darker in the hollows, with a few bright blades.
                    const float tuft = fbm(u, v, 32, 2, 23);
                    c = scaled(c, 0.82f + 0.3f * tuft + 0.08f * grain);
                    // About 1.5 percent of the pixels pass.
                    if (hash(x, y, 9) > 0.985f) c = scaled(c, 1.25f);
                    if (look == GroundLook::alpine) {
                        // Snow lying in drifts, bare rock where it thins.
                        const float drift = fbm(u, v, 3, 4, 41);
                        // Rock comes before snow so that snow can cover it. A drift of 0.58 gives
                        // a quarter rock and no snow; from 0.66 up it is all snow, which leaves
                        // the rock as a rim.
                        c = mix(c, rock, smooth(0.56f, 0.6f, drift) * 0.5f);
                        c = mix(c, scaled(snow, 0.97f + 0.05f * grain), smooth(0.6f, 0.66f, drift));
                    }
                    break;
                }
                // The 24 waves along v are a whole number and the noise that bends them wraps, so
                // the ripples meet across the edge.
                case GroundLook::sand: {
                    // Ripples blown across, bent by the patches; fine grain.
                    const float ripple =
                        std::sin((v * 24 + patches * 3.0f + fbm(u, v, 8, 2, 31)) * 6.2831853f);
                    c = scaled(c, 0.95f + 0.05f * ripple + 0.06f * grain);
                    break;
                }
                case GroundLook::paving: {
                    // Square slabs, four across a repeat, with dark joints and stains.
                    const float gu = u * 4, gv = v * 4;
                    // Distance to the nearest joint, in slabs. At size 256 a slab is 64 pixels and
                    // the limit of 0.012 takes one pixel on each side of the joint.
                    const float ju = std::fabs(gu - std::round(gu)),
                                jv = std::fabs(gv - std::round(gv));
                    const int slab_x = int(gu), slab_y = int(gv);
                    const float tone = 0.9f + 0.14f * hash(slab_x, slab_y, 17);
                    c = scaled(
                        c, tone + 0.06f * grain - 0.12f * smooth(0.6f, 0.8f, fbm(u, v, 8, 3, 3)));
                    if (std::min(ju, jv) < 0.012f) c = scaled(c, 0.62f);
                    break;
                }
            }
            put(t, x, y, c);
        }
    return std::make_shared<const TextureData>(std::move(t));
}

TextureRef make_facade_texture(FacadeLook look, int size) {
    size = std::max(size, 32);
    TextureData t = blank_texture("facade", size, size);
    const Color wall{1, 1, 1, 1};
    const Color glass{0.30f, 0.38f, 0.48f, 1}, sky_glint{0.62f, 0.72f, 0.84f, 1};
    const Color lit{1.0f, 0.88f, 0.62f, 1}, frame{0.42f, 0.42f, 0.44f, 1};
    // Four bays across and four floors down; at size 256 each is 64 pixels square.
    const int bay = size / 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int bx = x / bay, by = y / bay;
            const float fx = float(x % bay) / float(bay), fy = float(y % bay) / float(bay);
            const float grain = hash(x, y, 7) - 0.5f;
            // Weathering: darker towards the foot of each floor.
            Color c = scaled(wall, 0.9f + 0.04f * grain - 0.05f * fy);
            if (look == FacadeLook::offices) {
                // A window per bay and floor, framed, with a sill below.
                const bool in_window = fx > 0.16f && fx < 0.84f && fy > 0.18f && fy < 0.74f;
                // The frame's bounds enclose the window's, so the window has to be tested first;
                // what remains is a border 0.03 of a bay wide.
                const bool in_frame = fx > 0.13f && fx < 0.87f && fy > 0.15f && fy < 0.77f;
                if (in_window) {
                    // The sky's reflection runs diagonally across the pane; some rooms are lit.
                    const float glint = smooth(0.35f, 0.65f, fx * 0.6f + (1 - fy) * 0.5f);
                    c = mix(glass, sky_glint, glint * 0.6f);
                    // Hashed by bay and floor, not by pixel, so a whole window is lit or dark.
                    if (hash(bx, by, 13) > 0.8f) c = mix(c, lit, 0.7f);
                    if (std::fabs(fx - 0.5f) < 0.015f) c = frame;  // the mullion
                } else if (in_frame) {
                    c = frame;
                } else if (fy >= 0.77f && fy < 0.82f) {
                    c = scaled(wall, 0.75f);  // sill
                }
            } else {
                // Ribbed panels, a row of small windows under the eaves (the top of each repeat).
                const float rib = std::fabs(std::sin(float(x) / float(size) * 48 * 3.14159265f));
                c = scaled(wall, 0.84f + 0.12f * rib + 0.03f * grain);
                // Only the top floor's bays get a window here, and only the bottom floor gets the
                // plinth.
                const bool high = by == 0 && fy > 0.3f && fy < 0.62f && fx > 0.3f && fx < 0.7f;
                if (high) c = mix(glass, sky_glint, 0.3f);
                if (by == 3 && fy > 0.94f) c = scaled(wall, 0.6f);  // the plinth
            }
            put(t, x, y, c);
        }
    return std::make_shared<const TextureData>(std::move(t));
}

TextureRef make_roof_texture(int size) {
    size = std::max(size, 16);
    TextureData t = blank_texture("roof", size, size);
    const Color gravel{0.58f, 0.57f, 0.55f, 1}, vent{0.36f, 0.37f, 0.40f, 1};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            Color c =
                scaled(gravel, 0.85f + 0.2f * fbm(u, v, 8, 3, 51) + 0.12f * (hash(x, y, 3) - 0.5f));
            // Two vents a repeat.
            for (float cx : {0.27f, 0.71f}) {
                // Pairs each x with its own y, giving vents at (0.27, 0.3) and (0.71, 0.68), each
                // 0.12 wide and clear of the edges, so no vent is cut by the repeat.
                const float cy = cx < 0.5f ? 0.3f : 0.68f;
                if (std::fabs(u - cx) < 0.06f && std::fabs(v - cy) < 0.06f) c = vent;
            }
            put(t, x, y, c);
        }
    return std::make_shared<const TextureData>(std::move(t));
}

}  // namespace skv
