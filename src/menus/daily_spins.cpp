#include "menus/daily_spins.hpp"

#include "common/world.hpp"
#include "progress/saved_keys.hpp"

namespace skv {

int same_day_or_not::day_number(int year, int month, int day) {
    // Days from civil dates (proleptic Gregorian calendar).
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void same_day_or_not::on_start() {
    check();
}

void same_day_or_not::check() {
    World& w = world();
    SavedStore& store = w.store();
    const LocalDate now = w.device().local_date();
    const std::string today = std::to_string(now.day);
    const int today_number = day_number(now.year, now.month, now.day);
    date = keys::read_daily_deals(store);
    // The date of the last check: a clock set back before it refills nothing, and the mark
    // follows the clock back so that the days after it refill again.
    const int last = keys::read_int(store, keys::Daily_Deals_day);
    const bool later = last == 0 || today_number > last;
    if (today_number != last) store.set_int(keys::Daily_Deals_day, today_number);
    int added = 0;
    if (date == keys::Daily_DealsDefault)
        added = 2;
    else if (date != today && later)
        added = 1;
    if (added == 0) return;
    store.set_string(keys::Daily_Deals, today);
    int32_t total = store.add_int(keys::daily_deals_chances, added);
    w.event("spins_refilled").integer("added", added).integer("chances", total).text("day", today);
}

}  // namespace skv
