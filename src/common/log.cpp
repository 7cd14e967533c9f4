/*
 * Appends lines to a bounded list in memory, echoing each to a stream when one is set.
 */
#include "common/log.hpp"

namespace skv {

void Log::write(Level level, std::string_view text) {
    if (echo_) {
        const char* tag =
            level == Level::info ? "" : (level == Level::warning ? "warning: " : "error: ");
        std::fprintf(echo_, "%s%.*s\n", tag, int(text.size()), text.data());
    }
    // Dropping 2048 lines at once spares most writes the shift that erasing from the front costs.
    if (lines_.size() >= kCapacity) lines_.erase(lines_.begin(), lines_.begin() + kCapacity / 2);
    lines_.push_back({level, std::string(text)});
}

bool Log::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace skv
