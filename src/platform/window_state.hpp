#pragma once
// The window's size and fullscreen state, kept between runs in a small TOML file.

#include <string>

namespace skv {

struct WindowState {
    static constexpr const char* file_name = "window.toml";
    static constexpr int kMinSize = 200, kMaxSize = 16384;
    static constexpr long kMaxFileBytes = 4096;

    int width = 0, height = 0;  // window units; 0 when not known
    bool fullscreen = false;

    bool has_size() const { return width > 0 && height > 0; }

    // Reads `path` into `out`. A missing file is no error and leaves `out` as it is; a damaged
    // one leaves it too and returns false with a message naming the file, the line, the field
    // and what was expected.
    static bool load(const std::string& path, WindowState& out, std::string& message);
    // Writes the file whole (a new file renamed over the old one); false with a message.
    bool save(const std::string& path, std::string& error) const;

    // The size to open at on a display whose usable area is usable_w x usable_h: the wanted
    // size when given (shrunk to the area), else 1280 x 720 (720 x 1280 on a portrait area)
    // scaled down to nine tenths of the area, keeping its shape.
    static void fit(int usable_w, int usable_h, int wanted_w, int wanted_h, int& w, int& h);
};

}  // namespace skv
