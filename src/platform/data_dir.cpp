/*
 * Settles on one directory for the game's files and makes sure it exists before handing out its
 * path. The candidates are tried in a fixed order and the first usable one wins. A failure to
 * create it is reported and does not fall through to the next candidate.
 */
#include "platform/data_dir.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace skv {

namespace {

bool is_dir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p; on failure names the directory that could not be made.
bool make_dirs(const std::string& path, std::string& failed, int& err) {
    // Starts at 1 so the root slash is never a part of its own: "/a/b" tries "/a", then "/a/b".
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string part = path.substr(0, pos);
        if (part.empty() || part.back() == '/') continue;
        if (::mkdir(part.c_str(), 0700) == 0) continue;
        // An existing directory counts as made, so later runs succeed. Anything else of that name
        // does not, and is reported as ENOTDIR because "File exists" would explain little.
        if (errno == EEXIST && is_dir(part)) continue;
        err = errno == EEXIST ? ENOTDIR : errno;
        failed = part;
        return false;
    }
    return true;
}

std::string home_dir() {
    // An empty HOME counts as unset and falls back to the password database.
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return pw->pw_dir;
    return {};
}

}  // namespace

std::string resolve_data_dir(const std::string& override_dir, std::string* error) {
    std::string dir;
    if (!override_dir.empty()) {
        dir = override_dir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        dir = std::string(xdg) + "/skarvello";
    } else {
        std::string home = home_dir();
        if (home.empty()) {
            if (error)
                *error = "cannot find the data directory: neither XDG_DATA_HOME nor HOME is set";
            return {};
        }
        dir = home + "/.local/share/skarvello";
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();

    std::string failed;
    int err = 0;
    if (!make_dirs(dir, failed, err)) {
        if (error) {
            *error = "cannot create the data directory " + dir;
            if (failed != dir) *error += " (at " + failed + ")";
            *error += ": " + std::string(std::strerror(err));
        }
        return {};
    }
    return dir;
}

}  // namespace skv
