/*
 * Keeps the window's size and fullscreen flag in a TOML file and works out the size to open at.
 * load() checks strictly and stops at the first problem, changing the caller's state only once the
 * whole file has passed. save() writes just what load() accepts for sizes within its limits, and
 * fit() then adapts a remembered or default size to the display.
 */
#include "platform/window_state.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/atomic_file.hpp"

namespace skv {

namespace {

std::string place(const std::string& path, const toml::source_region& r) {
    return path + ":" + std::to_string(r.begin.line);
}

}  // namespace

bool WindowState::load(const std::string& path, WindowState& out, std::string& message) {
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(st)) return true;
    // A pipe or a device would hold the start up: only a regular file is opened.
    if (!std::filesystem::is_regular_file(st)) {
        message = path + ": expected a regular file; it is not read";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        message = path + ": cannot read the file";
        return false;
    }
    // One byte beyond the limit is asked for, so a 5000-byte file yields 4097 bytes and is refused
    // without being read whole, while one of exactly 4096 passes.
    std::string text(size_t(kMaxFileBytes) + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    if (text.size() > size_t(kMaxFileBytes)) {
        message = path + ": expected a file of at most " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    toml::table root;
    try {
        root = toml::parse(text, std::string_view(path));
    } catch (const toml::parse_error& e) {
        message = path + ":" + std::to_string(e.source().begin.line) + ": " +
                  std::string(e.description());
        return false;
    }
    // Fields collect in a fresh object, so an error further down leaves `out` untouched and absent
    // fields get their defaults.
    WindowState read;
    for (const auto& [key, node] : root) {
        const std::string field(key.str());
        if (field == "width" || field == "height") {
            // The exact form does no conversion: 1280.0 or a quoted "1280" is refused.
            auto v = node.value_exact<int64_t>();
            if (!v || *v < kMinSize || *v > kMaxSize) {
                message = place(path, node.source()) + ": field '" + field +
                          "': expected an integer from " + std::to_string(kMinSize) + " to " +
                          std::to_string(kMaxSize);
                return false;
            }
            (field == "width" ? read.width : read.height) = int(*v);
        } else if (field == "fullscreen") {
            auto v = node.value_exact<bool>();
            if (!v) {
                message =
                    place(path, node.source()) + ": field 'fullscreen': expected true or false";
                return false;
            }
            read.fullscreen = *v;
        } else {
            message = place(path, key.source()) + ": field '" + field +
                      "': expected one of width, height, fullscreen";
            return false;
        }
    }
    // A size that was given is at least kMinSize, so zero means absent. A file with only a width
    // is refused, and the message names height.
    if ((read.width > 0) != (read.height > 0)) {
        message = path + ": field '" + std::string(read.width > 0 ? "height" : "width") +
                  "': expected both width and height";
        return false;
    }
    out = read;
    return true;
}

bool WindowState::save(const std::string& path, std::string& error) const {
    std::ostringstream text;
    // An unknown size is left out, since load() would refuse a zero.
    if (has_size()) text << "width = " << width << "\nheight = " << height << "\n";
    text << "fullscreen = " << (fullscreen ? "true" : "false") << "\n";
    std::string why;
    if (AtomicFile::write(path, text.str(), why)) return true;
    error = path + ": cannot save the window's size: " + why;
    return false;
}

void WindowState::fit(int usable_w, int usable_h, int wanted_w, int wanted_h, int& w, int& h) {
    // std::clamp needs its lower bound not to exceed the upper one, so a tiny area is raised to
    // kMinSize first.
    usable_w = std::max(usable_w, kMinSize);
    usable_h = std::max(usable_h, kMinSize);
    if (wanted_w > 0 && wanted_h > 0) {
        // Each side is limited on its own, so the shape can change: 1600 x 700 on a 1366 x 768
        // area becomes 1366 x 700.
        w = std::clamp(wanted_w, kMinSize, usable_w);
        h = std::clamp(wanted_h, kMinSize, usable_h);
        return;
    }
    const bool portrait = usable_h > usable_w;
    const double base_w = portrait ? 720 : 1280, base_h = portrait ? 1280 : 720;
    // A 1280 x 800 area gives min(1, 0.9, 1.0) = 0.9, so 1152 x 648; on 1920 x 1080 the 1.0 wins
    // and the size stays 1280 x 720.
    const double k = std::min({1.0, 0.9 * usable_w / base_w, 0.9 * usable_h / base_h});
    // The minimum outranks the shape: a 300 x 200 area scales to 270 x 152, and the height is then
    // raised to 200.
    w = std::max(kMinSize, int(std::lround(base_w * k)));
    h = std::max(kMinSize, int(std::lround(base_h * k)));
}

}  // namespace skv
