/*
 * Checks when the daily spins are refilled as the device's date moves forward, backward and across
 * months and years. Each step loads a fresh world on a given date, and only the store passes from
 * one load to the next. The steps of a table therefore depend on each other and must run in order,
 * each expected count building on the one before.
 */
#include "menus/daily_spins.hpp"

#include <gtest/gtest.h>

#include "common/headless_device.hpp"
#include "common/memory_store.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

// One menu scene load on a date: the check runs once, with the store kept across loads.
int spins_after_load(MemoryStore& store, LocalDate date) {
    World w;
    // The store and the date are set before the component is added, so its check sees the saved
    // keys and the chosen day.
    w.set_store(&store);
    static_cast<HeadlessDevice&>(w.device()).date = date;
    w.create_object("daily").add_component<same_day_or_not>();
    w.finish_setup();
    run_frames(w, 3);
    return store.get_int(keys::daily_deals_chances, 0);
}

TEST(SameDayOrNot, SpinsRefillOverASequenceOfDates) {
    struct Step {
        const char* what;
        LocalDate date;
        int spins;  // after the check
        const char* day;
    };
    // The first run on an empty store gives 2 spins, and each accepted new day adds one. From 25
    // March to 25 April the day text stays "25" and the count stays 4. Going back to the 24th
    // changes neither the count nor the saved day, so returning to the 25th earns nothing.
    const Step steps[] = {
        {"first run", {2026, 3, 10, 9, 0, 0}, 2, "10"},
        {"same day, later", {2026, 3, 10, 22, 0, 0}, 2, "10"},
        {"next day", {2026, 3, 11, 8, 0, 0}, 3, "11"},
        {"next day again", {2026, 3, 11, 23, 0, 0}, 3, "11"},
        {"many days later", {2026, 3, 25, 8, 0, 0}, 4, "25"},
        {"same day of a later month", {2026, 4, 25, 8, 0, 0}, 4, "25"},
        {"clock set back a day", {2026, 4, 24, 8, 0, 0}, 4, "25"},
        {"clock put right", {2026, 4, 25, 9, 0, 0}, 4, "25"},
        {"a new day after that", {2026, 4, 26, 9, 0, 0}, 5, "26"},
        {"into the next year", {2027, 1, 2, 9, 0, 0}, 6, "2"},
    };
    MemoryStore store;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(spins_after_load(store, s.date), s.spins);
        EXPECT_EQ(keys::read_daily_deals(store), s.day);
    }
}

// A clock once set years ahead and then put right: that run refills, the run back at the
// right date refills nothing, and the days after it refill again.
TEST(SameDayOrNot, AClockOnceSetAheadLocksTheWheelNoLongerThanADay) {
    struct Step {
        const char* what;
        LocalDate date;
        int spins;
    };
    // The 15th after the jump to 2030 adds nothing, but the 16th does, so the saved day must have
    // followed the clock back. A set back of a single day is different: from the 23rd to the 22nd
    // and forward again, the count stays at 5.
    const Step steps[] = {
        {"first run", {2026, 7, 14, 9, 0, 0}, 2},
        {"clock set ahead", {2030, 1, 1, 9, 0, 0}, 3},
        {"clock put right", {2026, 7, 15, 9, 0, 0}, 3},
        {"the next day", {2026, 7, 16, 9, 0, 0}, 4},
        {"that day again", {2026, 7, 16, 20, 0, 0}, 4},
        {"a week later", {2026, 7, 23, 9, 0, 0}, 5},
        {"set back a day", {2026, 7, 22, 9, 0, 0}, 5},
        {"and forward again", {2026, 7, 23, 10, 0, 0}, 5},
    };
    MemoryStore store;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(spins_after_load(store, s.date), s.spins);
    }
}

TEST(SameDayOrNot, AStoreFromBeforeTheDayNumberStillRefills) {
    MemoryStore store;
    // Only the day text and the count are saved here, with no day number. The 9th differs from
    // "4", so 1 becomes 2; the 4th then lies before the 9th and adds nothing.
    store.set_string(keys::Daily_Deals, "4");
    store.set_int(keys::daily_deals_chances, 1);
    EXPECT_EQ(spins_after_load(store, {2026, 5, 9, 0, 0, 0}), 2);
    EXPECT_EQ(spins_after_load(store, {2026, 5, 4, 0, 0, 0}), 2) << "set back: nothing";
}

TEST(SameDayOrNot, DayNumbers) {
    // Days are counted from 1 January 1970 as day 0. 2024 is a leap year, so 29 February lies
    // between the last two dates and they are 2 apart.
    EXPECT_EQ(same_day_or_not::day_number(1970, 1, 1), 0);
    EXPECT_EQ(same_day_or_not::day_number(2000, 3, 1), 11017);
    EXPECT_EQ(same_day_or_not::day_number(2024, 3, 1) - same_day_or_not::day_number(2024, 2, 28),
              2);
}

}  // namespace
}  // namespace skv::test
