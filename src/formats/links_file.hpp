#pragma once
// Reads the web addresses of the menus (content/links.toml): the game's store page, the
// maker's developer and social pages and the store pages of three other titles.
//
// A packager names them in the file; an address the file leaves out is the project's page,
// set by the build (SKV_PROJECT_PAGE). Every address is an http: or https: address; anything
// else is refused with the file, the line, the field and what was expected. The loader never
// throws.

#include <array>
#include <string>
#include <string_view>

namespace skv {

struct Links {
    std::string store_page;
    std::string developer_page;
    std::string social_page;
    std::array<std::string, 3> other_titles;
};

struct LinksLoad {
    Links links;
    std::string error;  // set on failure
    bool ok() const { return error.empty(); }
};

class LinksFile {
  public:
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    // The address of a link the file leaves out.
    static std::string_view project_page();

    static LinksLoad load(const std::string& path);
    static LinksLoad parse(std::string_view text, const std::string& path);
};

}  // namespace skv
