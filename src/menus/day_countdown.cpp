/*
 * Writes the time left until midnight into a text label, rewriting it only when the clock's second
 * changes.
 */
#include "menus/day_countdown.hpp"

#include "common/ui_text.hpp"
#include "common/world.hpp"

namespace skv {

std::string demaining_time::text_at(int hour, int minute, int second) {
    // The hours, minutes and seconds left until midnight, as a clock reads them: "0:04:02".
    const int left = 24 * 3600 - (hour * 3600 + minute * 60 + second);
    // Minutes and seconds are padded to two digits, the hours are not; midnight itself reads
    // "24:00:00".
    auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(left / 3600) + ":" + two(left % 3600 / 60) + ":" + two(left % 60);
}

void demaining_time::update() {
    const LocalDate now = world().device().local_date();
    // Without shown, a first update at 0:00:00 would match the initial zeros and write nothing.
    if (shown && now.hour == h && now.minute == m && now.second == s) return;
    shown = true;
    h = now.hour;
    m = now.minute;
    s = now.second;
    if (UiText* t = get_component<UiText>()) t->text = text_at(h, m, s);
}

}  // namespace skv
