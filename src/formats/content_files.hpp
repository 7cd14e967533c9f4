#pragma once
// The UI layouts and clip files of a content folder, read once before a run and shared by its
// worlds; a file that is not among them is read from the disk at its first use, as before.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/animation_clip_file.hpp"
#include "formats/ui_layout_file.hpp"

namespace skv {

class World;

class ContentFiles {
  public:
    // Reads content_dir/ui/*.toml and content_dir/clips/*.toml. Null with the problem in
    // `error` when the UI layouts cannot be listed or one of them cannot be used (the check
    // of UiScreens::check_all); a bad clip file is kept with its error, for its user to report.
    static std::shared_ptr<const ContentFiles> read(const std::string& content_dir,
                                                    std::string& error);

    // The file at `path` as read before the run, or null.
    const UiLayoutLoad* layout_at(const std::string& path) const;
    const ClipFileLoad* clips_at(const std::string& path) const;

    // The clip file at `path`: the world's shared copy when there is one, else read now.
    static ClipFileLoad clip_file(World& world, const std::string& path);

  private:
    std::vector<std::pair<std::string, UiLayoutLoad>> layouts_;  // by normal path
    std::vector<std::pair<std::string, ClipFileLoad>> clips_;
};

}  // namespace skv
