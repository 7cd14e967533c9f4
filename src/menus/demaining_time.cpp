/*
 * Fills a text label from the device's local time, and leaves it alone until the hour, minute or
 * second differs from the one last written.
 */
#include "menus/demaining_time.hpp"

#include "common/ui_text.hpp"
#include "common/world.hpp"

namespace skv {

std::string demaining_time::text_at(int hour, int minute, int second) {
    return std::to_string(24 - hour) + " : " + std::to_string(60 - minute) + " : " +
           std::to_string(60 - second);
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
