#pragma once
// Where the game keeps its files.

#include <string>

namespace skv {

// The data directory: override_dir when given, else $XDG_DATA_HOME/skarvello (an absolute
// XDG_DATA_HOME only), else $HOME/.local/share/skarvello. Missing directories are created
// (mode 0700). Returns the path without a trailing slash, or an empty string with *error set.
std::string resolve_data_dir(const std::string& override_dir, std::string* error);

}  // namespace skv
