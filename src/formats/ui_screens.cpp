/*
 * Finds screens by name as TOML files in the content folder's ui directory and hands out their
 * parsed layouts. A name is resolved once: the result, good or bad, is kept for later requests. A
 * separate check loads the directory's layouts from disk without touching that store.
 */
#include "formats/ui_screens.hpp"

#include <algorithm>
#include <filesystem>

#include "formats/content_files.hpp"
#include "formats/ui_layout_file.hpp"

namespace skv {

namespace fs = std::filesystem;

UiScreens::UiScreens() : content_dir(default_content_dir()) {}

std::string UiScreens::default_content_dir() {
#ifdef SKV_CONTENT_DIR
    std::error_code ec;
    if (fs::is_directory(SKV_CONTENT_DIR, ec)) return SKV_CONTENT_DIR;
#endif
    // Relative, so it depends on the working directory.
    return "content";
}

std::shared_ptr<const UiLayout> UiScreens::get(std::string_view name, std::string& error) {
    for (const Entry& e : read_)
        if (e.name == name) {
            error = e.error;
            return e.layout;
        }
    std::string path = (fs::path(content_dir) / "ui" / (std::string(name) + ".toml")).string();
    const UiLayoutLoad* shared = preread ? preread->layout_at(path) : nullptr;
    UiLayoutLoad load = shared ? *shared : UiLayoutFile::load(path);
    // Failures are stored too, so a missing file is not tried again.
    read_.push_back({std::string(name), load.layout, load.error});
    error = load.error;
    return load.layout;
}

bool UiScreens::check_all(const std::string& content_dir, std::string& error) {
    std::error_code ec;
    fs::path dir = fs::path(content_dir) / "ui";
    std::vector<std::string> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".toml") files.push_back(it->path().string());
    if (ec) {
        error = dir.string() + ": cannot list the UI layouts: " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting makes the first error reported the same on each run.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        UiLayoutLoad load = UiLayoutFile::load(f);
        if (!load.ok()) {
            error = load.error;
            return false;
        }
    }
    return true;
}

}  // namespace skv
