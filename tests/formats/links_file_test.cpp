/*
 * Checks the file of web links: a store page, a developer page, a social page and three other
 * titles. Parsing fills a link that the file leaves out with the project's page, so a bare [links]
 * table is valid. Addresses that are not http or https, a list of the wrong length and unknown
 * fields are refused with the field named. The shipped file is loaded as well, to show that its
 * links come out as the project's page.
 */
#include "formats/links_file.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/headless_device.hpp"

namespace skv {
namespace {

TEST(LinksFile, TheShippedAddressesAreWebAddresses) {
    LinksLoad r = LinksFile::load(std::string(SKV_CONTENT_DIR) + "/links.toml");
    ASSERT_TRUE(r.ok()) << r.error;
    // rfind with position 0 is a prefix test. It is stricter than the parser, which also takes
    // http addresses.
    EXPECT_EQ(r.links.store_page.rfind("https://", 0), 0u);
    for (const std::string& a : r.links.other_titles) EXPECT_EQ(a.rfind("https://", 0), 0u);
}

// Every link is a setting: the file's address where it names one, the project's page (the
// build's setting) where it does not; the shipped file names none.
TEST(LinksFile, EachLinkIsTheFilesAddressOrTheProjectsPage) {
    const std::string page(LinksFile::project_page());
    // The page stands in for missing links, so it must itself pass the device's test for a web
    // address.
    EXPECT_TRUE(HeadlessDevice::web_address(page)) << page;
    struct Case {
        std::string text;
        Links want;
    };
    const std::array<std::string, 3> pages{page, page, page};
    // From no link named, through one, to all of them: in the second case only social_page changes
    // and the other links stay at the page.
    const Case cases[] = {
        {"[links]\n", {page, page, page, pages}},
        {"[links]\nsocial_page = \"https://s.example\"\n",
         {page, page, "https://s.example", pages}},
        {"[links]\nstore_page = \"https://x.example\"\ndeveloper_page = \"http://d.example\"\n"
         "social_page = \"https://s.example\"\n"
         "other_titles = [\"https://a.example\", \"https://b.example\", \"https://c.example\"]\n",
         {"https://x.example",
          "http://d.example",
          "https://s.example",
          {"https://a.example", "https://b.example", "https://c.example"}}},
    };
    for (const Case& c : cases) {
        LinksLoad r = LinksFile::parse(c.text, "links.toml");
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.links.store_page, c.want.store_page) << c.text;
        EXPECT_EQ(r.links.developer_page, c.want.developer_page) << c.text;
        EXPECT_EQ(r.links.social_page, c.want.social_page) << c.text;
        EXPECT_EQ(r.links.other_titles, c.want.other_titles) << c.text;
    }
    LinksLoad shipped = LinksFile::load(std::string(SKV_CONTENT_DIR) + "/links.toml");
    ASSERT_TRUE(shipped.ok()) << shipped.error;
    EXPECT_EQ(shipped.links.store_page, page);
    EXPECT_EQ(shipped.links.developer_page, page);
    EXPECT_EQ(shipped.links.social_page, page);
    EXPECT_EQ(shipped.links.other_titles, pages);
}

TEST(LinksFile, RefusesWhatIsNotAnHttpOrHttpsAddressByLineAndField) {
    const std::string pages =
        "developer_page = \"https://d.example\"\nsocial_page = \"https://s.example\"\n";
    // The valid remainder of a file, put after a store_page line, so that a case differs from a
    // good file in one place.
    const std::string good_rest =
        pages +
        "other_titles = [\"https://a.example\", \"https://b.example\", \"https://c.example\"]\n";
    struct Case {
        std::string text, error;
    };
    const Case cases[] = {
        {"[links]\nstore_page = \"file:///etc/passwd\"\n" + good_rest,
         "links.toml:2: field 'links.store_page': expected an http: or https: address"},
        {"[links]\nstore_page = \"https://x.example\"\ndeveloper_page = \"javascript:x\"\n"
         "social_page = \"https://s.example\"\nother_titles = []\n",
         "links.toml:3: field 'links.developer_page': expected an http: or https: address"},
        {"[links]\nstore_page = \"https://x.example\"\n" + pages +
             "other_titles = [\"https://a.example\", \"ftp://b.example\", \"https://c.example\"]\n",
         "field 'links.other_titles[1]': expected an http: or https: address"},
        {"[links]\nstore_page = \"https://x.example\"\n" + pages +
             "other_titles = [\"https://a.example\"]\n",
         "field 'links.other_titles': expected a list of 3 http: or https: addresses"},
        {"[links]\nstore_page = \"https://x.example\"\nshop = 1\n" + good_rest,
         "links.toml:3: field 'links.shop'"},
        {"title = \"x\"\n", "field 'title'"},
    };
    for (const Case& c : cases) {
        LinksLoad r = LinksFile::parse(c.text, "links.toml");
        EXPECT_FALSE(r.ok()) << c.text;
        // Only part of the error is compared, so cases may leave out the file and line.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error << "\nwanted: " << c.error;
    }
}

}  // namespace
}  // namespace skv
