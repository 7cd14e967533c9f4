#pragma once
// Reads a UI layout file (TOML) into a UiLayout.
//
// A file that cannot be used is refused with one message naming its path, the line, the
// field and what was expected:
//   content/ui/race_hud.toml:40: field 'fuel_panel.image.color': expected a colour of the
//   palette (panel, track, ...), "#rrggbb", "#rrggbbaa" or a list of 3 or 4 numbers from 0 to 1
// The loader never throws.

#include <memory>
#include <string>
#include <string_view>

#include "formats/ui_layout.hpp"

namespace skv {

struct UiLayoutLoad {
    std::shared_ptr<const UiLayout> layout;  // set on success
    std::string error;                       // set on failure
    bool ok() const { return layout != nullptr; }
};

class UiLayoutFile {
  public:
    static constexpr size_t kMaxFileBytes = 256 * 1024;
    static constexpr size_t kMaxElements = 2000;
    // Deepest chain of parents below the canvas.
    static constexpr int kMaxDepth = 24;

    static UiLayoutLoad load(const std::string& path);
    // Checks a document; `path` names it in messages.
    static UiLayoutLoad parse(std::string_view text, const std::string& path);
};

}  // namespace skv
