/*
 * Turns the [links] table of a TOML text into a Links value and fills the gaps with the build's
 * project page. load reads the text and hands it to parse, which builds the TOML tree and lets
 * Reader walk it. The first failure ends the walk, and its message travels out in
 * LinksLoad::error. Links filled in before a failure stay in the result, so a caller must ask ok()
 * before using them.
 */
#include "formats/links_file.hpp"

#include "common/headless_device.hpp"
#include "formats/text_file.hpp"
#include "formats/toml_reader.hpp"

#ifndef SKV_PROJECT_PAGE
#error "SKV_PROJECT_PAGE: the build sets the project's page"
#endif

namespace skv {

namespace {

constexpr const char* kAddress = "an http: or https: address such as \"https://example.org/page\"";

class Reader : public TomlReader {
  public:
    using TomlReader::TomlReader;

    // An absent key takes the default, but a key that is present must hold an accepted address: a
    // number or a refused string is an error and is not replaced by the project page.
    void address(const toml::table& t, std::string_view key, std::string& out) {
        const toml::node* n = t.get(key);
        std::string field = join("links", key);
        if (!n) {
            out = LinksFile::project_page();
            return;
        }
        const auto* s = n->as_string();
        if (!s || !HeadlessDevice::web_address(s->get()))
            return expected(toml_line(n->source()), field, kAddress);
        out = s->get();
    }

    void read(const toml::table& root, Links& out) {
        if (!only_keys(root, "", {"links"})) return;
        const toml::node* n = root.get("links");
        const toml::table* t = n ? n->as_table() : nullptr;
        if (!t) return fail(0, "links", "missing; expected a [links] table");
        if (!only_keys(*t, "links",
                       {"store_page", "developer_page", "social_page", "other_titles"}))
            return;
        address(*t, "store_page", out.store_page);
        // address returns nothing, so failed() is asked between the calls to stop at the first bad
        // field.
        if (!failed()) address(*t, "developer_page", out.developer_page);
        if (!failed()) address(*t, "social_page", out.social_page);
        if (failed()) return;
        const toml::node* o = t->get("other_titles");
        const toml::array* a = o ? o->as_array() : nullptr;
        const char* three = "a list of 3 http: or https: addresses";
        if (!o) {
            // The default covers the list as a whole: without the key all three entries become the
            // project page, while a list of two is refused below and not topped up.
            out.other_titles.fill(std::string(LinksFile::project_page()));
            return;
        }
        if (!a || a->size() != 3)
            return expected(toml_line(o->source()), "links.other_titles", three);
        for (size_t i = 0; i < 3; ++i) {
            const auto* s = (*a)[i].as_string();
            if (!s || !HeadlessDevice::web_address(s->get()))
                return expected(toml_line((*a)[i].source()),
                                "links.other_titles[" + std::to_string(i) + "]", kAddress);
            out.other_titles[i] = s->get();
        }
    }
};

}  // namespace

std::string_view LinksFile::project_page() {
    return SKV_PROJECT_PAGE;
}

LinksLoad LinksFile::parse(std::string_view text, const std::string& path) {
    LinksLoad r;
    toml::table root;
    if (!parse_toml(text, path, 8, root, r.error)) return r;
    Reader reader(path);
    reader.read(root, r.links);
    r.error = reader.error();
    return r;
}

LinksLoad LinksFile::load(const std::string& path) {
    LinksLoad r;
    std::string text;
    if (!TextFile::read(path, kMaxFileBytes, text, r.error)) return r;
    return parse(text, path);
}

}  // namespace skv
