#pragma once
// The UI layouts of a content folder (ui/NAME.toml), each read once per world.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/ui_layout.hpp"

namespace skv {

class ContentFiles;

class UiScreens {
  public:
    UiScreens();

    // The folder the layouts are read from; the game's content folder by default.
    std::string content_dir;
    // Layouts and clip files read before the run; a file found there is not read again.
    std::shared_ptr<const ContentFiles> preread;

    // The layout content_dir/ui/NAME.toml, read at its first use; null with the problem in
    // `error` when it cannot be used.
    std::shared_ptr<const UiLayout> get(std::string_view name, std::string& error);

    // Reads every layout of content_dir/ui; false with the first problem found.
    static bool check_all(const std::string& content_dir, std::string& error);
    // The game's content folder: the source tree's when it is there, else "content".
    static std::string default_content_dir();

  private:
    struct Entry {
        std::string name;
        std::shared_ptr<const UiLayout> layout;
        std::string error;
    };
    std::vector<Entry> read_;
};

}  // namespace skv
