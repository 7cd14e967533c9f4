#include "art/ui_sprites.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace skv {

namespace {

constexpr std::array<std::string_view, 2> kNames{"round", "ring"};

// A white disc or ring with a soft one-pixel edge; alpha carries the shape.
TextureRef make_disc(std::string name, float inner) {
    constexpr int kSize = 128;
    auto t = std::make_shared<TextureData>();
    t->name = std::move(name);
    t->width = t->height = kSize;
    t->rgba.resize(size_t(kSize) * kSize * 4);
    const float c = kSize * 0.5f, outer = c - 1;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The offsets are halves, so the sum of their squares is exact and its root the
            // correctly rounded distance.
            float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(outer - d, 0.0f, 1.0f);
            if (inner > 0) a = std::min(a, std::clamp(d - inner * outer, 0.0f, 1.0f));
            uint8_t* p = &t->rgba[(size_t(y) * kSize + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(int(double(a * 255) + 0.5));  // a is in 0..1: std::lround's result
        }
    return t;
}

}  // namespace

std::span<const std::string_view> UiSprites::names() {
    return kNames;
}

bool UiSprites::known(std::string_view name) {
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

TextureRef UiSprites::get(std::string_view name) {
    if (name == "round") {
        if (!round_) round_ = make_disc("ui_round", 0);
        return round_;
    }
    if (name == "ring") {
        if (!ring_) ring_ = make_disc("ui_ring", 0.82f);
        return ring_;
    }
    return nullptr;
}

}  // namespace skv
