/*
 * Checks which addresses the headless device accepts and what it leaves behind when asked to
 * share, notify or open something. The first case calls the address check directly; the second
 * drives the device of a World and reads the results from that World's event log and text log. The
 * event log must be on before the device is used, since it keeps no lines while off.
 */
#include "common/headless_device.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/world.hpp"

namespace skv {
namespace {

TEST(HeadlessDevice, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://store.example/app", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--help", false},
        {"https://example.org/;$(reboot)\x7f", false},
        {"mailto:a@b.c", false},
        {"", false},
        {"example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HeadlessDevice::web_address(c.url), c.ok) << c.url;
}

TEST(HeadlessDevice, RecordsShareNoticeAndAddressesAndRefusesTheRestWithALogLine) {
    World w;
    w.events().set_enabled(true);
    Device& d = w.device();
    d.share("Skarvello", "https://store.example/app");
    d.notice("Copied to the clipboard");
    d.open_url("https://store.example/app");
    d.open_url("file:///home/player/.ssh/id_rsa");
    const std::string& e = w.events().lines();
    EXPECT_NE(
        e.find("\"type\":\"share\",\"title\":\"Skarvello\",\"text\":\"https://store.example/app\""),
        std::string::npos)
        << e;
    EXPECT_NE(e.find("\"type\":\"notice\",\"text\":\"Copied to the clipboard\""),
              std::string::npos);
    EXPECT_NE(e.find("\"url\":\"https://store.example/app\",\"opened\":true"), std::string::npos);
    // A refused address is still recorded as an event, told apart by its opened field.
    EXPECT_NE(e.find("\"url\":\"file:///home/player/.ssh/id_rsa\",\"opened\":false"),
              std::string::npos);
    EXPECT_TRUE(
        w.log().contains("refused to open 'file:///home/player/.ssh/id_rsa': only http: "
                         "and https: addresses are opened"));
}

}  // namespace
}  // namespace skv
