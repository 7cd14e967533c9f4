#pragma once
// Shared pieces of the drawing tests: a display to draw on, a small scene, PNG reading.

#include <cstdint>
#include <string>
#include <vector>

#include "common/world.hpp"

#include "platform/xvfb_server.hpp"

namespace skv::test {

// Makes sure a display is reachable, starting a private Xvfb when DISPLAY is unset.
// Returns false (with the reason) when there is none to be had.
inline bool ensure_display(std::string& why) {
    return XvfbServer::ensure_display(why);
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
    bool load(const std::string& path);
    // Pixel at x from the left, y from the TOP.
    const uint8_t* at(int x, int y) const {
        return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    }
    // How many pixels of a region (fractions of the picture, from the top left) pass a test.
    template <class F>
    int count(float x0, float y0, float x1, float y1, F pred) const {
        int n = 0;
        for (int y = int(y0 * float(height)); y < int(y1 * float(height)); ++y)
            for (int x = int(x0 * float(width)); x < int(x1 * float(width)); ++x)
                if (pred(at(x, y))) ++n;
        return n;
    }
    int distinct_colours() const;
};

// Colour classes of the test scene.
bool is_asphalt(const uint8_t* p);
bool is_bike_red(const uint8_t* p);
bool is_marker_blue(const uint8_t* p);
bool is_bar_green(const uint8_t* p);
bool is_white(const uint8_t* p);
bool is_sky(const uint8_t* p);

// A straight road along z, a red bike of primitives straight ahead of the camera, a blue
// marker box on the right of the road, a light, and a canvas with a title text at the top
// and a half-filled green bar at the bottom left.
void build_test_scene(World& w);

// A fresh path under the test's temporary directory.
std::string temp_png(const std::string& stem);

}  // namespace skv::test
