#include "common/headless_device.hpp"

#include <string>

#include "common/log.hpp"

namespace skv {

void HeadlessDevice::vibrate(int milliseconds) {
    log_.info("device: vibrate " + std::to_string(milliseconds) + " ms");
}
void HeadlessDevice::share(std::string_view title, std::string_view text) {
    log_.info("device: share " + std::string(title) + ": " + std::string(text));
}
void HeadlessDevice::notice(std::string_view text) {
    log_.info("device: notice " + std::string(text));
}
void HeadlessDevice::open_url(std::string_view url) {
    log_.info("device: open " + std::string(url));
}

}  // namespace skv
