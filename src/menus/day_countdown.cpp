#include "menus/day_countdown.hpp"

#include "common/ui_text.hpp"
#include "common/world.hpp"

namespace skv {

std::string demaining_time::text_at(int hour, int minute, int second) {
    // The hours, minutes and seconds left until midnight.
    const int left = 24 * 3600 - (hour * 3600 + minute * 60 + second);
    return std::to_string(left / 3600) + " : " + std::to_string(left % 3600 / 60) + " : " +
           std::to_string(left % 60);
}

void demaining_time::update() {
    const LocalDate now = world().device().local_date();
    if (shown && now.hour == h && now.minute == m && now.second == s) return;
    shown = true;
    h = now.hour;
    m = now.minute;
    s = now.second;
    if (UiText* t = get_component<UiText>()) t->text = text_at(h, m, s);
}

}  // namespace skv
