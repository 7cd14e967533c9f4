/*
 * Reads a content folder's UI layouts and clip files into one set and finds them again by path.
 * Both lists are keyed by the normal form of the path, and a lookup normalises its argument the
 * same way before comparing. A layout that fails to load ends the reading, while a clip file's
 * failure is stored with its entry and comes back to the caller that asks for that file.
 */
#include "formats/content_files.hpp"

#include <algorithm>
#include <filesystem>

#include "common/world.hpp"
#include "formats/ui_screens.hpp"

namespace skv {

namespace fs = std::filesystem;

namespace {

// Works on the text alone: content/./ui/a.toml and content/ui/a.toml share a key, but a relative
// and an absolute path to one file do not.
std::string normal(const std::string& path) {
    return fs::path(path).lexically_normal().string();
}

// The .toml files of a folder, sorted; false when the folder cannot be listed.
bool toml_files(const fs::path& dir, std::vector<std::string>& out, std::error_code& ec) {
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".toml") out.push_back(it->path().string());
    // Directory order is unspecified; sorting makes read stop at the same bad layout on every run.
    std::sort(out.begin(), out.end());
    return !ec;
}

template <class Load>
const Load* find(const std::vector<std::pair<std::string, Load>>& files, const std::string& path) {
    const std::string key = normal(path);
    for (const auto& [p, load] : files)
        if (p == key) return &load;
    return nullptr;
}

}  // namespace

std::shared_ptr<const ContentFiles> ContentFiles::read(const std::string& content_dir,
                                                       std::string& error) {
    auto files = std::make_shared<ContentFiles>();
    std::error_code ec;
    fs::path ui = fs::path(content_dir) / "ui";
    std::vector<std::string> layouts;
    if (!toml_files(ui, layouts, ec)) {
        error = ui.string() + ": cannot list the UI layouts: " + ec.message();
        return nullptr;
    }
    for (const std::string& f : layouts) {
        UiLayoutLoad load = UiLayoutFile::load(f);
        if (!load.ok()) {
            error = load.error;
            return nullptr;
        }
        files->layouts_.emplace_back(normal(f), std::move(load));
    }
    // Clip files are optional here: without the folder each is looked for at its use.
    std::vector<std::string> clips;
    if (toml_files(fs::path(content_dir) / "clips", clips, ec))
        for (const std::string& f : clips)
            files->clips_.emplace_back(normal(f), AnimationClipFile::load(f));
    return files;
}

const UiLayoutLoad* ContentFiles::layout_at(const std::string& path) const {
    return find(layouts_, path);
}

const ClipFileLoad* ContentFiles::clips_at(const std::string& path) const {
    return find(clips_, path);
}

ClipFileLoad ContentFiles::clip_file(World& world, const std::string& path) {
    // A stored load is returned even when it holds an error, so a file that failed earlier is not
    // tried again from the disk.
    if (const ContentFiles* shared = world.statics<UiScreens>().preread.get())
        if (const ClipFileLoad* load = shared->clips_at(path)) return *load;
    return AnimationClipFile::load(path);
}

}  // namespace skv
