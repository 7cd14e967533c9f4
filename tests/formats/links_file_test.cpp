#include "formats/links_file.hpp"

#include <gtest/gtest.h>

#include <string>

namespace skv {
namespace {

TEST(LinksFile, TheShippedAddressesAreWebAddresses) {
    LinksLoad r = LinksFile::load(std::string(SKV_CONTENT_DIR) + "/links.toml");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.links.store_page.rfind("https://", 0), 0u);
    for (const std::string& a : r.links.other_titles) EXPECT_EQ(a.rfind("https://", 0), 0u);
}

TEST(LinksFile, RefusesWhatIsNotAnHttpOrHttpsAddressByLineAndField) {
    const std::string pages =
        "developer_page = \"https://d.example\"\nsocial_page = \"https://s.example\"\n";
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
        {"[links]\n" + good_rest, "field 'links.store_page': missing"},
        {"title = \"x\"\n", "field 'title'"},
    };
    for (const Case& c : cases) {
        LinksLoad r = LinksFile::parse(c.text, "links.toml");
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error << "\nwanted: " << c.error;
    }
}

}  // namespace
}  // namespace skv
