// The flows a player makes through the whole game, run by the game program headless with
// input scripts of tests/data and the saved progress in a data directory (the SQLite store),
// several runs of the program on one store.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace skv {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path test_data(const char* name) {
    return fs::path(SKV_CONTENT_DIR).parent_path() / "tests" / "data" / name;
}

// A member of the one-line summary as it is written: a number, a text without its quotes,
// or a list with its brackets; "<none>" when it is missing.
std::string field(const std::string& json, const std::string& key) {
    std::string k = "\"" + key + "\":";
    size_t at = json.find(k);
    if (at == std::string::npos) return "<none>";
    at += k.size();
    if (json[at] == '"') return json.substr(at + 1, json.find('"', at + 1) - at - 1);
    size_t end = json[at] == '[' ? json.find(']', at) + 1 : json.find_first_of(",}", at);
    return json.substr(at, end - at);
}

int number(const std::string& json, const std::string& key) {
    return std::atoi(field(json, key).c_str());
}

// The lines of an event log of one type.
std::vector<std::string> events_of(const std::string& log, const std::string& type) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"type\":\"" + type + "\"") != std::string::npos) out.push_back(line);
    return out;
}

// The scenes loaded, in order, joined by spaces.
std::string scene_loads(const std::string& log) {
    std::string out;
    for (const std::string& e : events_of(log, "scene_load"))
        out += (out.empty() ? "" : " ") + field(e, "scene");
    return out;
}

struct RunResult {
    int code = -1;
    std::string summary, err, events;
};

class GameFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "skv_flow_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        data = (dir / "data").string();
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    // `skarvello simulate` with the arguments, on this test's store, with an event log.
    RunResult simulate(std::vector<std::string> args, const std::string& store = "") {
        int status = std::system(command(std::move(args), store, "").c_str());
        return collect(status, "");
    }

    // The same started in the background, its output files named after `tag`; finish() waits.
    pid_t start(std::vector<std::string> args, const std::string& tag) {
        std::string cmd = command(std::move(args), "", tag);
        const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            return -1;
        return pid;
    }
    RunResult finish(pid_t pid, const std::string& tag) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return collect(status, tag);
    }

    std::string command(std::vector<std::string> args, const std::string& store,
                        const std::string& tag) {
        fs::path out = dir / ("stdout" + tag), err = dir / ("stderr" + tag),
                 events = dir / ("events" + tag + ".jsonl");
        args.insert(args.end(),
                    {"--data-dir", store.empty() ? data : store, "--events", events.string()});
        std::string cmd = "'" + std::string(SKV_GAME_EXE) + "' simulate";
        for (const std::string& a : args) cmd += " '" + a + "'";
        cmd += " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
        return cmd;
    }
    RunResult collect(int status, const std::string& tag) {
        RunResult r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.summary = slurp(dir / ("stdout" + tag));
        r.err = slurp(dir / ("stderr" + tag));
        r.events = slurp(dir / ("events" + tag + ".jsonl"));
        return r;
    }

    std::string write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // A script of tests/data with its last line (the popup's button) replaced.
    std::string with_last_press(const char* name, const std::string& lines) {
        std::string text = slurp(test_data(name));
        size_t last = text.rfind('\n', text.size() - 2);
        return write("script_" + std::to_string(++scripts) + ".txt",
                     text.substr(0, last + 1) + lines + "\n");
    }

    fs::path dir;
    std::string data;
    int scripts = 0;
};

// Three laps of level 1 to the level-complete popup, and each of its three buttons.
TEST_F(GameFlow, Level1FinishesWithBothObjectivesAndEveryPopupButtonLeads) {
    struct Case {
        const char* press;
        const char* then;    // more lines after it
        const char* scenes;  // loaded in the run
        int intros;          // a restart does not play the intro again
    };
    // After the next level and the restart, the same popups pause the new race and leave it
    // for the menu: the run's one popup manager reaches each new scene's controller.
    const char* then_menu = "\n7500 press PauseButton\n7560 press pause_menu_button";
    const Case cases[] = {
        {"6663 press next_level_button", then_menu, "Level_1 Level_2 menu", 2},
        {"6663 press complete_menu_button", "", "Level_1 menu", 1},
        {"6663 press complete_restart_button", then_menu, "Level_1 Level_1 menu", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        std::string store = (dir / c.press).string();
        RunResult r =
            simulate({"--level", "1", "--seconds", "130", "--input",
                      with_last_press("level1_finish.txt", std::string(c.press) + c.then)},
                     store);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");  // every press found its button
        EXPECT_EQ(scene_loads(r.events), c.scenes);
        EXPECT_EQ(events_of(r.events, "intro_start").size(), size_t(c.intros));
        std::vector<std::string> outcome = events_of(r.events, "outcome");
        ASSERT_EQ(outcome.size(), 1u) << r.events;
        EXPECT_EQ(field(outcome[0], "outcome"), "complete");
        EXPECT_EQ(field(outcome[0], "next_level_unlocked"), "true");
        EXPECT_EQ(events_of(r.events, "revive").size(), 1u);
        // What the race wrote is in the saved file.
        EXPECT_EQ(field(r.summary, "store_status"), "ok");
        EXPECT_EQ(field(r.summary, "next_level_unlocked"), "true");
        EXPECT_EQ(field(r.summary, "unlocked_levels"), "[2]");
        EXPECT_GT(number(r.summary, "score"), 0);
        // The cash of the finish, and what the next race paid before the pause.
        EXPECT_GE(number(r.summary, "score"), number(outcome[0], "score"));
        EXPECT_EQ(number(r.summary, "score_delta"), number(r.summary, "score"));
        // The page's two tokens, one of them spent.
        EXPECT_EQ(field(r.summary, "revive_chance"), "1");
    }

    // The next run of the program starts level 2 from the level selection; on a fresh store
    // it is locked and the same clicks stay in the menu.
    // The privacy notice is the menu's first screen on both stores.
    std::string to_level_2 = write("to_level_2.txt",
                                   "30 press accept\n60 press PlayBtn\n120 press play_btn\n"
                                   "180 press next_level_btn\n240 press tap_to_continue\n");
    RunResult next = simulate({"--scene", "menu", "--seconds", "15", "--input", to_level_2},
                              (dir / cases[1].press).string());
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(scene_loads(next.events), "menu Level_2");
    EXPECT_EQ(field(next.summary, "unlocked_levels"), "[1,2]");
    RunResult fresh = simulate({"--scene", "menu", "--seconds", "15", "--input", to_level_2});
    ASSERT_EQ(fresh.code, 0) << fresh.err;
    EXPECT_EQ(scene_loads(fresh.events), "menu");
    EXPECT_NE(fresh.err.find("press tap_to_continue: no active, interactable button"),
              std::string::npos)
        << fresh.err;
}

// The splash, the main menu, the bike and the level, the race to its end, back to the menu
// and into the next race, in one run; the menu's music plays each time the menu opens and
// each race after the menu plays its intro.
TEST_F(GameFlow, ANewPlayerGoesFromTheSplashThroughARaceBackToTheMenu) {
    // No ad fills (the ads have flows of their own): the script's presses find their buttons.
    RunResult r = simulate(
        {"--seconds", "145", "--ads-fill", "0", "--input", test_data("new_player_first_race.txt")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(scene_loads(r.events), "bef_menu menu Level_1 menu Level_1");
    EXPECT_EQ(events_of(r.events, "menu_music").size(), 2u);
    EXPECT_EQ(events_of(r.events, "intro_start").size(), 2u);
    // Both times the first bike and the first level.
    for (auto [type, member] : {std::pair{"bike_chosen", "bike"}, {"level_chosen", "level"}}) {
        std::vector<std::string> chosen = events_of(r.events, type);
        ASSERT_EQ(chosen.size(), 2u) << type;
        for (const std::string& e : chosen) EXPECT_EQ(field(e, member), "1") << e;
    }
    std::vector<std::string> outcome = events_of(r.events, "outcome");
    ASSERT_EQ(outcome.size(), 1u);
    EXPECT_EQ(field(outcome[0], "outcome"), "without_both");
    EXPECT_EQ(field(outcome[0], "next_level_unlocked"), "false");
    EXPECT_EQ(field(r.summary, "scene"), "Level_1");
    EXPECT_EQ(field(r.summary, "unlocked_levels"), "[1]");  // level 2 stays locked
    EXPECT_EQ(field(r.summary, "player"), "1");
    EXPECT_EQ(field(r.summary, "owned_bikes"), "[1]");
    EXPECT_EQ(field(r.summary, "spins_left"), "2");  // the first day's spins, unspent
    EXPECT_EQ(field(r.summary, "score"), field(outcome[0], "score"));
    EXPECT_GT(number(r.summary, "score"), 0);
    EXPECT_EQ(field(r.summary, "store_status"), "ok");
}

// A new player's whole first visit: the splash, the notice, the menu, the bike and the level,
// the race to its popup, the menu again (open on the bike selection), back to the main menu
// and into the prize wheel for a spin, every press finding a live button on its screen.
TEST_F(GameFlow, ANewPlayerReachesTheWheelAfterTheirFirstRace) {
    // The new player's script up to the popup's menu button, then the way to the wheel.
    std::string text = slurp(test_data("new_player_first_race.txt"));
    const size_t press = text.find(" press complete_menu_button");
    ASSERT_NE(press, std::string::npos);
    const size_t line = text.rfind('\n', press) + 1;
    const int frame = std::stoi(text.substr(line, press - line));
    text.resize(text.find('\n', press) + 1);
    text += std::to_string(frame + 230) + " press back_btn\n" + std::to_string(frame + 300) +
            " press daily_deal_btn\n" + std::to_string(frame + 380) + " press spin_btn\n";
    const std::string script = write("to_the_wheel.txt", text);
    RunResult r = simulate(
        {"--seconds", std::to_string((frame + 1100) / 60), "--ads-fill", "0", "--input", script});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");  // every press found its button
    EXPECT_EQ(scene_loads(r.events), "bef_menu menu Level_1 menu");
    ASSERT_EQ(events_of(r.events, "outcome").size(), 1u);
    EXPECT_EQ(events_of(r.events, "prize").size(), 1u) << r.events;
    EXPECT_EQ(field(r.summary, "spins_left"), "1");  // two on the first day, one spent
}

// Cash from races buys the second bike only once it is more than the price; the bike
// bought is then chosen and raced.
TEST_F(GameFlow, CashEarnedInRacesBuysTheSecondBike) {
    // The first visit to the menu accepts the privacy notice.
    std::string buy_first =
        write("buy_first.txt",
              "30 press accept\n60 press PlayBtn\n120 press next_bike_btn\n"
              "180 press buy_btn\n240 press play_btn\n300 press tap_to_continue\n");
    std::string buy = write("buy.txt",
                            "60 press PlayBtn\n120 press next_bike_btn\n180 press buy_btn\n"
                            "240 press play_btn\n300 press tap_to_continue\n");
    RunResult first =
        simulate({"--level", "1", "--seconds", "115", "--input",
                  with_last_press("level1_finish.txt", "6663 press complete_menu_button")});
    ASSERT_EQ(first.code, 0) << first.err;
    const int cash = number(first.summary, "score");
    ASSERT_LT(cash, 8500);

    RunResult refused = simulate({"--scene", "menu", "--seconds", "8", "--input", buy_first});
    ASSERT_EQ(refused.code, 0) << refused.err;
    ASSERT_EQ(events_of(refused.events, "purchase").size(), 1u);
    EXPECT_EQ(field(events_of(refused.events, "purchase")[0], "bought"), "false");
    EXPECT_EQ(number(refused.summary, "score"), cash);
    EXPECT_EQ(field(refused.summary, "owned_bikes"), "[1]");
    EXPECT_EQ(scene_loads(refused.events), "menu");  // a locked bike does not ride

    // No ad fills: no interstitial covers the failed popup's buttons the script presses.
    RunResult second = simulate({"--level", "1", "--seed", "4", "--seconds", "120", "--ads-fill",
                                 "0", "--input", test_data("level1_returning_rider.txt")});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(events_of(second.events, "failed").size(), 2u);
    const int earned = number(second.summary, "score");
    ASSERT_GT(earned, 8500) << second.summary;

    RunResult bought = simulate({"--scene", "menu", "--seconds", "20", "--input", buy});
    ASSERT_EQ(bought.code, 0) << bought.err;
    ASSERT_EQ(events_of(bought.events, "purchase").size(), 1u);
    EXPECT_EQ(field(events_of(bought.events, "purchase")[0], "bought"), "true");
    EXPECT_EQ(number(bought.summary, "score"), earned - 8500);
    EXPECT_EQ(field(bought.summary, "owned_bikes"), "[1,2]");
    EXPECT_EQ(field(bought.summary, "player"), "2");
    EXPECT_EQ(scene_loads(bought.events), "menu Level_1");
}

// The wheel over a run of days on one store: two spins the first time, none more the same
// day, one on another day of the month, none when the clock goes back; each prize is saved
// at once.
TEST_F(GameFlow, TheWheelRefillsByTheCalendarAndSavesEachPrize) {
    // Three tries a day, by the spin button or by swipes down over the wheel.
    std::string button = write("button.txt",
                               "60 press daily_deal_btn\n120 press spin_btn\n"
                               "900 press spin_btn\n1700 press spin_btn\n");
    std::string swipe = write("swipe.txt",
                              "60 press daily_deal_btn\n120 swipe down\n"
                              "900 swipe down\n1700 swipe down\n");
    // The first day's visit accepts the privacy notice first.
    std::string button_first =
        write("button_first.txt",
              "30 press accept\n60 press daily_deal_btn\n120 press spin_btn\n"
              "900 press spin_btn\n1700 press spin_btn\n");
    struct Day {
        const char* now;
        size_t spins;
        const char* spins_left;
        const char* by;
    };
    const Day days[] = {
        {"2026-03-05T10:00:00", 2, "0", "button"},
        {"2026-03-05T22:30:00", 0, "0", "button"},
        {"2026-03-06T07:00:00", 1, "0", "swipe"},
        {"2026-03-02T12:00:00", 0, "0", "swipe"},   // the clock set back
        {"2026-04-06T07:00:00", 0, "0", "button"},  // the same day of a later month
        {"2026-04-07T07:00:00", 1, "0", "button"},
    };
    // The summary's member that shows each prize's saved key.
    const std::pair<const char*, const char*> shown_as[] = {
        {"Score", "score"},
        {"boost_motion", "boost_motion"},
        {"slow_motion", "slow_motion"},
        {"Revive_chance", "revive_chance"},
        {"daily_deals_chances", "spins_left"},
    };
    for (const Day& d : days) {
        SCOPED_TRACE(d.now);
        const bool swiped = std::string(d.by) == "swipe";
        RunResult r = simulate({"--scene", "menu", "--seconds", "35", "--now", d.now, "--input",
                                swiped       ? swipe
                                : &d == days ? button_first
                                             : button});
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<std::string> spun = events_of(r.events, "spin");
        EXPECT_EQ(spun.size(), d.spins);
        for (const std::string& e : spun) EXPECT_EQ(field(e, "by"), d.by) << e;
        std::vector<std::string> prizes = events_of(r.events, "prize");
        EXPECT_EQ(prizes.size(), d.spins);
        EXPECT_EQ(field(r.summary, "spins_left"), d.spins_left);
        // The last prize of each key is what the saved store holds at the end.
        for (const std::string& p : prizes) {
            std::string member, last = p;
            for (auto [key, name] : shown_as)
                if (field(p, "key") == key) member = name;
            ASSERT_FALSE(member.empty()) << p;
            for (const std::string& q : prizes)
                if (field(q, "key") == field(p, "key")) last = q;
            EXPECT_EQ(field(r.summary, member), field(last, "total")) << last;
        }
    }
}

// The menu is heard (its tune and its riding bikes) until the settings switch both the
// music and the sound off; the next run of the program stays silent.
TEST_F(GameFlow, TheMenuIsHeardUntilItsSwitchesSilenceIt) {
    auto loudness = [](const fs::path& wav, double from, double to) {
        std::string b = slurp(wav);
        const size_t header = 44, frame = 4, rate = 48000;
        size_t first = header + size_t(from * rate) * frame,
               last = header + size_t(to * rate) * frame;
        double sum = 0;
        size_t n = 0;
        for (size_t at = first; at + 1 < last && at + 1 < b.size(); at += 2, ++n) {
            int16_t s = int16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
            sum += double(s) * s;
        }
        return n ? std::sqrt(sum / double(n)) : 0.0;
    };
    // The privacy notice pauses the sound while it shows: accepted at once.
    fs::path menu_wav = dir / "menu.wav";
    RunResult menu =
        simulate({"--scene", "menu", "--seconds", "4", "--audio-out", menu_wav.string(), "--input",
                  write("accept.txt", "2 press accept\n")});
    ASSERT_EQ(menu.code, 0) << menu.err;
    EXPECT_GT(loudness(menu_wav, 1, 4), 500);

    // The settings panel's music and sound switches, then a new run of the program.
    std::string off = write("off.txt",
                            "30 touch_down 1156 56\n32 touch_up\n"
                            "70 touch_down 750 450\n72 touch_up\n"
                            "80 touch_down 750 370\n82 touch_up\n");
    ASSERT_EQ(simulate({"--scene", "menu", "--seconds", "2", "--input", off}).code, 0);
    fs::path quiet_wav = dir / "quiet.wav";
    RunResult quiet =
        simulate({"--scene", "menu", "--seconds", "4", "--audio-out", quiet_wav.string()});
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_EQ(field(quiet.summary, "music"), "1");
    EXPECT_EQ(field(quiet.summary, "sound"), "1");
    EXPECT_LT(loudness(quiet_wav, 1, 4), 1);
}

// Two games started at once on one data directory: the one that takes it saves its race; the
// other is told at once on its error stream, plays from memory and saves nothing over it.
TEST_F(GameFlow, ASecondGameOnTheSameDataDirectorySaysSoAndTheFirstLosesNothing) {
    // Long runs, so that each is still running when the other opens the store: the race of
    // level 1 finished, level 2 ridden on until the end; two seeds, two outcomes.
    const std::string script = with_last_press("level1_finish.txt", "6663 press next_level_button");
    pid_t pids[2];
    for (int i = 0; i < 2; ++i) {
        pids[i] =
            start({"--level", "1", "--seed", i ? "4" : "1", "--seconds", "6000", "--input", script},
                  "_" + std::to_string(i));
        ASSERT_GT(pids[i], 0);
    }
    RunResult runs[2] = {finish(pids[0], "_0"), finish(pids[1], "_1")};
    const std::string told =
        "skarvello: Another Skarvello is using " + data + "; this game plays without saving.";
    int holders = 0;
    const RunResult* holder = &runs[0];
    for (const RunResult& r : runs) {
        ASSERT_EQ(r.code, 0) << r.err;
        // The one told so is told first, before anything else it says.
        if (r.err.find(told) == 0) {
            EXPECT_EQ(field(r.summary, "store_status"), "memory_only");
        } else {
            ++holders;
            holder = &r;
            EXPECT_EQ(r.err.find("Another Skarvello"), std::string::npos) << r.err;
            EXPECT_EQ(field(r.summary, "store_status"), "ok");
        }
    }
    ASSERT_EQ(holders, 1) << runs[0].err << runs[1].err;
    EXPECT_GT(number(holder->summary, "score"), 0);

    // The next run finds the progress of the one that saved, and only it.
    RunResult next = simulate({"--scene", "menu", "--seconds", "1"});
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(next.err, "");
    EXPECT_EQ(field(next.summary, "store_status"), "ok");
    for (const char* member :
         {"score", "unlocked_levels", "boost_motion", "slow_motion", "revive_chance"})
        EXPECT_EQ(field(next.summary, member), field(holder->summary, member)) << member;
}

}  // namespace
}  // namespace skv
