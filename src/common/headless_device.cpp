/*
 * Turns device requests into log lines and, except for vibration, into events of the world when
 * one was given. An address takes one path, from open_url through request_url to web_address, and
 * a failed check ends in refuse instead of the open line.
 */
#include "common/headless_device.hpp"

#include <cctype>
#include <string>

#include "common/log.hpp"
#include "common/world.hpp"

namespace skv {

namespace {

// Only s is lowered, so the prefix must be given in lower case. The cast keeps bytes above 0x7f
// from reaching tolower as negative values, which it does not accept.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The address as it may be shown in a log line: printable, at most 200 characters.
std::string shown(std::string_view url) {
    std::string s;
    for (unsigned char c : url.substr(0, 200)) s += (c >= 0x20 && c < 0x7f) ? char(c) : '?';
    if (url.size() > 200) s += "...";
    return s;
}

}  // namespace

bool HeadlessDevice::web_address(std::string_view url) {
    if (url.size() > 2048) return false;
    size_t rest = 0;
    if (starts_with_nocase(url, "https://"))
        rest = 8;
    else if (starts_with_nocase(url, "http://"))
        rest = 7;
    else
        return false;
    // A bare http scheme leaves rest at 7, equal to the size, and is turned down here, which also
    // keeps url[rest] in range.
    if (rest >= url.size() || url[rest] == '/') return false;  // no host
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

void HeadlessDevice::refuse(Log& log, std::string_view url) {
    log.warning("device: refused to open '" + shown(url) +
                "': only http: and https: addresses are opened");
}

bool HeadlessDevice::request_url(std::string_view url) {
    bool ok = web_address(url);
    if (!ok)
        refuse(log_, url);
    else
        log_.info("device: open " + std::string(url));
    // The event carries the cut, printable form even for an accepted address, which the log line
    // holds whole.
    if (world_) world_->event("open_url").text("url", shown(url)).flag("opened", ok);
    return ok;
}

void HeadlessDevice::vibrate(int milliseconds) {
    log_.info("device: vibrate " + std::to_string(milliseconds) + " ms");
}

void HeadlessDevice::share(std::string_view title, std::string_view text) {
    log_.info("device: share " + std::string(title) + ": " + std::string(text));
    if (world_) world_->event("share").text("title", title).text("text", text);
}

void HeadlessDevice::notice(std::string_view text) {
    log_.info("device: notice " + std::string(text));
    if (world_) world_->event("notice").text("text", text);
}

void HeadlessDevice::open_url(std::string_view url) {
    request_url(url);
}

}  // namespace skv
