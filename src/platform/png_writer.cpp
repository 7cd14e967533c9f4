/*
 * Encodes an RGBA picture as PNG in memory and only then hands the bytes to AtomicFile, so a
 * failed encoding leaves the path untouched; it also picks time-stamped screenshot names.
 */
#include "platform/png_writer.hpp"

#include <ctime>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace skv {

bool PngWriter::write(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error,
                      AtomicFile::Special special) {
    // The product is taken in size_t because int could overflow; a 2 x 2 picture needs 16 bytes,
    // and a longer buffer passes.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        error = path + ": no picture to write";
        return false;
    }
    std::string png;
    // Captures nothing, so that it converts to stb's plain callback pointer; the string comes in
    // through the context argument.
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = path + ": cannot encode the picture";
        return false;
    }
    std::string why;
    if (!AtomicFile::write(path, png, why, special)) {
        error = path + ": cannot write the picture: " + why;
        return false;
    }
    return true;
}

std::string PngWriter::screenshot_name() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = std::string("skarvello-") + stamp;
    std::string name = base + ".png";
    std::error_code ec;
    // A second picture within the same second gets -2, a third -3; when exists() fails it returns
    // false, which ends the search.
    for (int n = 2; std::filesystem::exists(name, ec) && n < 1000; ++n)
        name = base + "-" + std::to_string(n) + ".png";
    return name;
}

}  // namespace skv
