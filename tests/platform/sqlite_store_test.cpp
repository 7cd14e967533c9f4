#include "platform/sqlite_store.hpp"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include "race_flow/intro_switch.hpp"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/world.hpp"
#include "formats/ui_screens.hpp"
#include "platform/fault_vfs.hpp"
#include "platform_child/crash_frames.hpp"
#include "scenes/scene_catalog.hpp"

// Handed to posix_spawn so that the child gets this process's environment; POSIX expects the
// program to declare the variable itself.
extern char** environ;

namespace skv {
namespace {

namespace fs = std::filesystem;
using Status = SqliteStore::Status;
using Disk = std::map<std::string, std::string>;
using test::FaultVfs;

// Owns a new directory and removes it with its contents at the end of the scope. Declare it before
// the stores that use it: destruction runs in reverse order, so the stores close their files
// before the directory goes.
class TempDir {
  public:
    TempDir() {
        // mkdtemp overwrites the six X in place, which is why it gets a modifiable string and not
        // a literal.
        std::string tmpl = (fs::temp_directory_path() / "skv-store-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // The error_code form of remove_all reports failure instead of throwing, and an exception
        // must not leave a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Returns a string and not a path, so that callers can append suffixes such as "-wal" or
    // ".damaged-" directly.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// A file that cannot be opened reads as an empty string, so comparing with non-empty bytes also
// proves that the file is there.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole file. The stream closes on return, so a store constructed on the next line
// already sees all the bytes.
void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The generator's sequence is fixed by the C++ standard, so the same size and seed always give the
// same bytes; a test can build the expected contents again instead of keeping a copy.
std::string random_bytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(rng());
    return s;
}

// Runs SQL on a file with plain SQLite.
void raw_exec(const std::string& path, const std::string& sql) {
    // The ASSERT below leaves only this helper and not the test that called it. On success err
    // stays null, which sqlite3_free accepts.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// What the file holds, read with plain SQLite: key -> "int:V" or "text:V". The journal is
// left as it is (no checkpoint at closing).
Disk on_disk(const std::string& path) {
    // Opens a second connection of its own, so it sees only what is committed, even while a store
    // has the file open.
    Disk out;
    sqlite3* db = nullptr;
    // Without the CREATE flag a missing file is an error and not a new empty database. SQLite
    // normally hands out a handle even when opening fails, so it is used for the message and still
    // has to be closed.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return out;
    }
    // Closing the last connection normally copies the log into the database and deletes it. The
    // crash test reads the file between two kills, and the next child must still find the log as
    // the killed one left it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM saved_values", -1, &st,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            // Columns count from 0 in the SELECT above: 2 is int_value and 3 is text_value. An
            // integer is converted to text by sqlite3_column_text, so Score 80 comes out as
            // "int:80".
            int col = kind == "int" ? 2 : 3;
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            // The byte count is asked for after the text, so it measures the converted text. Using
            // it keeps a nul byte inside a value, and a NULL column becomes an empty text.
            out[key] = kind + ":" + std::string(v ? v : "", size_t(sqlite3_column_bytes(st, col)));
        }
    } else {
        ADD_FAILURE() << "no table of values in " << path << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Brings expected values into the form on_disk returns, so both sides compare as maps: the number
// 25 becomes "int:25", the text t25 becomes "text:t25".
Disk as_disk(const std::map<std::string, test::CrashValue>& values) {
    Disk out;
    for (auto& [k, v] : values) {
        if (auto* i = std::get_if<int32_t>(&v))
            out[k] = "int:" + std::to_string(*i);
        else
            out[k] = "text:" + std::get<std::string>(v);
    }
    return out;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// ---- values ---------------------------------------------------------------------------------

TEST(SqliteStore, ValuesRoundTripThroughTheFile) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    // The ends of the 32-bit range would show a lost sign or a narrowed column, and a stored 0
    // must stay different from a missing key.
    const std::vector<std::pair<std::string, int32_t>> ints = {
        {"Score", 0}, {"Health", 10}, {"boost_motion", -3}, {"min", INT32_MIN}, {"max", INT32_MAX}};
    // The text "null" and the empty text are values like others. The one with a nul byte is built
    // with an explicit length, because a plain literal would end at the nul.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"Daily_Deals", "31"},
        {"empty", ""},
        {"null", "null"},
        {"accents", "prêt à rouler"},
        {"nul byte", std::string("a\0b", 3)},
        {"long", std::string(5000, 'x')}};
    {
        // This store's scope ends before the second one opens the file, so the later reads come
        // from the disk and not from memory.
        SqliteStore store(db);
        ASSERT_EQ(store.status(), Status::ok) << store.notice();
        for (auto& [k, v] : ints) store.set_int(k, v);
        for (auto& [k, v] : strings) store.set_string(k, v);
        for (auto& [k, v] : ints) EXPECT_EQ(store.get_int(k, 12345), v) << k;
        store.end_frame();
    }
    SqliteStore again(db);
    EXPECT_EQ(again.status(), Status::ok);
    EXPECT_TRUE(again.notice().empty()) << again.notice();
    // No key above holds 12345 or "default", so a lost key cannot pass for a saved one.
    for (auto& [k, v] : ints) EXPECT_EQ(again.get_int(k, 12345), v) << k;
    for (auto& [k, v] : strings) EXPECT_EQ(again.get_string(k, "default"), v) << k;
}

// Reading does not store the default: after asking with 6, asking with 0 gives 0. Adding to a
// missing key counts from 0, so +1 gives 1 and -1 then gives 0, which is a written value and wins
// over the default 7.
TEST(SqliteStore, EveryReadOfAMissingKeyGivesThatReadsDefault) {
    TempDir dir;
    SqliteStore store(dir / "skarvello.db");
    EXPECT_EQ(store.get_int("Health", 6), 6);
    EXPECT_EQ(store.get_int("Health", 0), 0);
    EXPECT_EQ(store.get_string("Daily_Deals", "null"), "null");
    EXPECT_EQ(store.get_string("Daily_Deals", ""), "");
    EXPECT_EQ(store.add_int("Revive_chance", 1), 1);
    EXPECT_EQ(store.add_int("Revive_chance", -1), 0);
    EXPECT_EQ(store.get_int("Revive_chance", 7), 0);  // written, so no longer the default
}

// A key holds one value; reading the kind it does not hold gives the default, and writing the
// other kind replaces the value, in memory and in the file.
TEST(SqliteStore, AKeyHoldsOneKindAndTheOtherKindReadsTheDefault) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    {
        SqliteStore store(db);
        store.set_int("a", 5);
        store.set_string("b", "7");
        EXPECT_EQ(store.get_string("a", "none"), "none");
        EXPECT_EQ(store.get_int("b", -1), -1);
        // Ends a frame with the first kinds in the file, so that the next frame has to replace
        // existing rows and not just insert new ones.
        store.end_frame();
        store.set_string("a", "now text");
        store.set_int("b", 8);
        EXPECT_EQ(store.get_int("a", -1), -1);
        EXPECT_EQ(store.get_string("a", ""), "now text");
        store.end_frame();
    }
    EXPECT_EQ(on_disk(db), (Disk{{"a", "text:now text"}, {"b", "int:8"}}));
    SqliteStore again(db);
    EXPECT_EQ(again.get_int("a", -1), -1);
    EXPECT_EQ(again.get_string("b", "none"), "none");
    EXPECT_EQ(again.get_int("b", -1), 8);
}

TEST(SqliteStore, WritesReachTheFileAtTheEndOfTheFrame) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    SqliteStore store(db);
    store.set_int("Score", 80);
    store.set_string("Daily_Deals", "4");
    EXPECT_EQ(store.pending_count(), 2u);
    // The empty map also shows that the table exists before the first frame ends, since on_disk
    // reports a failure when it cannot select from it.
    EXPECT_EQ(on_disk(db), Disk{});
    store.end_frame();
    EXPECT_EQ(store.pending_count(), 0u);
    EXPECT_EQ(on_disk(db), (Disk{{"Score", "int:80"}, {"Daily_Deals", "text:4"}}));

    store.add_int("Revive_chance", 1);
    // A flush writes what is pending without waiting for the end of the frame.
    store.flush();
    EXPECT_EQ(on_disk(db).at("Revive_chance"), "int:1");
}

TEST(SqliteStore, ANewFileIsMadeWithItsSchemaAndNoNotice) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    write_file(db, "");  // an empty file counts as new
    {
        SqliteStore store(db);
        EXPECT_EQ(store.status(), Status::ok);
        EXPECT_TRUE(store.take_notices().empty());
        EXPECT_TRUE(store.moved_aside_to().empty());
    }
    EXPECT_TRUE(fs::exists(db));
    EXPECT_EQ(on_disk(db), Disk{});
    SqliteStore again(db);
    EXPECT_TRUE(again.take_notices().empty());
}

// ---- other processes ------------------------------------------------------------------------

struct Child {
    // Negative when no process was started; otherwise the caller has to wait for it, or it remains
    // as a zombie.
    pid_t pid = -1;
    // Read end of the pipe on the child's standard output, closed by the caller.
    int out = -1;
};

// Starts the crash child with its output on a pipe. When the pipe cannot be made, the default
// Child with pid -1 comes back.
Child spawn_child(const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order: the write end first becomes standard output,
    // then both original descriptors are closed, so standard output is the child's only hold on
    // the pipe.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    std::string exe = SKV_STORE_CRASH_CHILD;
    argv.push_back(exe.data());
    // posix_spawn takes pointers to modifiable characters, so the arguments are copied into
    // strings that live until the call is over; a null pointer ends the list.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    Child c;
    // posix_spawn returns an error number, and the pid is not specified after a failure, so it is
    // set back to -1 for the callers to test.
    if (posix_spawn(&c.pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent's write end is closed by now; while it stayed open, the reader would never see
    // the end of the stream, even after the child's death.
    c.out = fds[0];
    return c;
}

// Reads until the end of the stream or until the time is up.
// Reads what comes within the limit; false when the output ended.
bool read_out(int fd, std::string& into, std::chrono::microseconds limit) {
    // A deadline and not a fresh limit for each read, so a child that keeps writing cannot hold
    // the reader here for ever.
    auto end = std::chrono::steady_clock::now() + limit;
    char buf[4096];
    for (;;) {
        // Cut to whole milliseconds: a limit of 800 microseconds gives 0, and poll then only takes
        // what is already waiting.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() < 0) return true;
        pollfd p{fd, POLLIN, 0};
        // A poll error, such as an interruption by a signal, counts as time up too; the caller
        // sees true and may read again.
        if (::poll(&p, 1, int(left.count())) <= 0) return true;
        ssize_t n = ::read(fd, buf, sizeof buf);
        // Zero is the end of the stream; a read error is treated alike.
        if (n <= 0) return false;
        into.append(buf, size_t(n));
    }
}

// The last frame number a child reported on a line of its own (-1: none yet).
int last_reported(const std::string& out) {
    // Only finished lines count, because a kill can cut a report in the middle. With "7\n8\n9" the
    // last newline follows 8, the one before it follows 7, and the result is 8.
    size_t end = out.rfind('\n');
    if (end == std::string::npos) return -1;
    size_t begin = out.rfind('\n', end - 1);
    return std::atoi(out.c_str() + (begin == std::string::npos ? 0 : begin + 1));
}

// Reads until the child reports the frame (or the limit passes).
void read_until_frame(int fd, std::string& into, int frame, std::chrono::seconds limit) {
    // Reads in slices of 20 ms so that the last reported frame is looked at often. It gives no
    // sign of whether the frame was reached; the caller looks at the output again.
    auto end = std::chrono::steady_clock::now() + limit;
    while (last_reported(into) < frame && std::chrono::steady_clock::now() < end)
        if (!read_out(fd, into, std::chrono::milliseconds(20))) return;
}

// Runs the child to its end; returns its output and sets the exit code.
std::string run_child(const std::vector<std::string>& args, int& exit_code) {
    Child c = spawn_child(args);
    std::string out;
    // The exit code -1 stands both for a child that did not start and, further down, for one ended
    // by a signal.
    if (c.pid < 0) {
        exit_code = -1;
        return out;
    }
    // The output is read before waiting: a child with a full pipe would block in its write while
    // the parent blocked in waitpid. The 30 seconds limit the reading only, not the wait after it.
    read_out(c.out, out, std::chrono::seconds(30));
    ::close(c.out);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(SqliteStoreProcesses, ValuesWrittenInOneProcessAreReadInAnother) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    int code = 0;
    run_child({"run", db, "25"}, code);
    ASSERT_EQ(code, 0);
    {
        SqliteStore store(db);
        // Compares the whole table, so a key too many fails as well as a wrong value.
        EXPECT_EQ(on_disk(db), as_disk(test::crash_state_after(25)));
        EXPECT_EQ(store.get_int("frame", 0), 25);
        EXPECT_EQ(store.get_string("text_4", ""), "t25");

        // Read by another process while this store stays open.
        store.set_int("Music", 1);
        store.set_string("Daily_Deals", "17");
        store.set_string("flip", "over");
        store.end_frame();
        // The store is still open here, so the other process has to read the values beside a live
        // connection. Sound was not written, which the child prints as none.
        std::string out = run_child({"print", db, "Music", "Daily_Deals", "flip", "Sound"}, code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(out, "Music=int:1\nDaily_Deals=text:17\nflip=text:over\nSound=none\n");
    }
}

// A race finished with every objective met and the process killed right after that frame:
// the unlocked level and the charges are on disk.
TEST(SqliteStoreProcesses, ARewardSurvivesAKillRightAfterTheFinish) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must not run on into the test framework, so its branches end in _Exit or in the
    // kill, without destructors that could still save something. The exit codes tell the parent
    // which step failed: 2 the level list, 3 the scene, 4 the message, 5 a kill that did not work.
    if (pid == 0) {
        SqliteStore store(db);
        World world;
        world.set_store(&store);
        world.statics<UiScreens>().content_dir = SKV_CONTENT_DIR;
        LevelList levels;
        std::string error;
        if (!SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) std::_Exit(2);
        SceneCatalog::register_scenes(world, levels);
        handle_intro_and_play::ist_time(world) = false;  // as after a restart: no intro
        if (!world.load_scene_now("Level_1")) std::_Exit(3);
        // Half a second of game time, so that the scene has been running before the race is ended.
        for (int i = 0; i < 30; ++i) world.step(1.0 / 60);
        GameObject* handler = world.find("Canvas handler");
        if (!handler || handler->send_message("level_complete") != 1) std::_Exit(4);
        // Nothing here calls end_frame or flush, so the values can only reach the file from within
        // the step itself.
        world.step(1.0 / 60);  // the frame that paid ends
        ::raise(SIGKILL);
        std::_Exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // Opened after waitpid has returned, so the dead process no longer holds locks on the file.
    SqliteStore store(db);
    EXPECT_EQ(store.get_int("level_2", 0), 1);
    EXPECT_EQ(store.get_int("boost_motion", 0), 1);
    EXPECT_EQ(store.get_int("slow_motion", 0), 1);
}

// The child writes frame after frame and is killed at random moments; every time the file
// opens cleanly and holds exactly the state of the last completed frame (or of the next one,
// when the kill came between its commit and its report).
TEST(SqliteStoreProcesses, AKilledWriterLeavesEveryCompletedFrame) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    // The fixed seed repeats the chosen frame counts and delays, but where exactly a kill lands
    // still depends on the machine.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> frames_more(1, 15), delay_us(0, 3000);
    // A lower bound that must not fall: a frame once reported or found in the file has to be there
    // in later rounds too.
    int known = 0;  // frames known to be complete
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child c = spawn_child({"run", db, "0"});
        ASSERT_GT(c.pid, 0);
        std::string out;
        // Some kills land while the child is still opening (and recovering) the file; the
        // others after some more frames, counted so that a slow machine reaches as far, and a
        // moment into the next.
        if (round % 7 != 3) {
            // Frame numbers go on from one child to the next, so the target is counted from the
            // known frame: with 40 known, the wait is for a frame from 41 to 55.
            read_until_frame(c.out, out, known + frames_more(rng), std::chrono::seconds(10));
            read_out(c.out, out, std::chrono::microseconds(delay_us(rng)));
        }
        ::kill(c.pid, SIGKILL);
        // Reports written before the kill may still be in the pipe. They are collected up to the
        // end of the stream, since each one raises the frame the file must hold.
        read_out(c.out, out, std::chrono::seconds(10));
        ::close(c.out);
        int status = 0;
        ::waitpid(c.pid, &status, 0);
        // A child that stopped by itself would make the round meaningless, because no write was
        // interrupted.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended on its own: " << status;

        // It is -1 when the child died before its first report; the bound from earlier rounds then
        // stays.
        const int reported = last_reported(out);
        if (reported >= 0) known = reported;

        // The rounds take turns: 0, 3, 6 open the file with the store and then read it raw, 1, 4,
        // 7 only read it raw, and 2, 5, 8 leave it alone, so that the next child meets the log of
        // a killed writer.
        if (round % 3 == 2) continue;  // the next child opens the file as the killed one left it
        int frame = 0;
        if (round % 3 == 0) {
            SqliteStore store(db);
            ASSERT_EQ(store.status(), Status::ok) << store.notice();
            ASSERT_TRUE(store.notice().empty()) << store.notice();
            frame = store.get_int("frame", 0);
            for (auto& [k, v] : test::crash_state_after(frame)) {
                if (auto* i = std::get_if<int32_t>(&v)) {
                    // The defaults here and below are chosen to stand out, so a missing key shows
                    // up as a mismatch.
                    EXPECT_EQ(store.get_int(k, INT32_MIN), *i) << k;
                } else {
                    EXPECT_EQ(store.get_string(k, "\x01"), std::get<std::string>(v)) << k;
                }
            }
        }
        Disk disk = on_disk(db);
        // The value reads like "int:25", so the number starts after 4 characters. Without the key
        // no frame was completed, which is frame 0.
        if (round % 3 == 1) frame = disk.count("frame") ? std::atoi(disk["frame"].c_str() + 4) : 0;
        // The expected state is computed from the frame number found in the file itself, so a
        // frame saved only in part shows as values that do not belong together.
        ASSERT_EQ(disk, as_disk(test::crash_state_after(frame)));
        ASSERT_GE(frame, known);
        if (reported >= 0) {
            // At most one commit can precede its report: when 40 was the last number reported, the
            // file may hold 40 or 41.
            ASSERT_LE(frame, reported + 1);
        }
        known = frame;
    }
    // 34 of the 40 rounds wait for 1 to 15 more frames, 8 on average, so about 272 are expected. A
    // much lower total means the children hardly wrote, and the kills then tested little.
    EXPECT_GT(known, 200);
}

// ---- two games on one folder ----------------------------------------------------------------

// The lines of a child's output that start with `prefix`, without it.
std::vector<std::string> lines_of(const std::string& out, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
    return found;
}

// Runs the child to its end, or kills it when the limit passes; false when it had to be killed.
bool finish_child(Child& c, std::string& out, int& exit_code, std::chrono::seconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < end)
        ended = !read_out(c.out, out, std::chrono::milliseconds(50));
    if (!ended) ::kill(c.pid, SIGKILL);
    ::close(c.out);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

// Two stores on one file (the folder lock off) each add 1 to "Score" N times, a commit each,
// both having read the file before either adds. A counter adds up both; a key that is not a
// counter is set per key, so the last writer's value stays and the other's adds are lost.
TEST(SqliteStoreTwoWriters, ACounterEndsWithTheSumOfBothStores) {
    struct Case {
        const char* how;
        int kept_per_round;  // of the 2 * N adds of a round
    };
    constexpr int n = 200, rounds = 4;
    const Case cases[] = {{"counter", 2 * n}, {"plain", n}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TempDir dir;
        const std::string db = dir / "skarvello.db";
        { SqliteStore made(db); }  // the file exists before the two open it
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const std::string go = dir / ("go_" + std::to_string(round));
            Child a = spawn_child({"add", db, "Score", std::to_string(n), c.how, go});
            Child b = spawn_child({"add", db, "Score", std::to_string(n), c.how, go});
            ASSERT_GT(a.pid, 0);
            ASSERT_GT(b.pid, 0);
            std::string out_a, out_b;
            // Both have read the file before either adds.
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while ((lines_of(out_a, "open ").empty() || lines_of(out_b, "open ").empty()) &&
                   std::chrono::steady_clock::now() < until) {
                read_out(a.out, out_a, std::chrono::milliseconds(5));
                read_out(b.out, out_b, std::chrono::milliseconds(5));
            }
            write_file(go, "");
            int code_a = 0, code_b = 0;
            ASSERT_TRUE(finish_child(a, out_a, code_a, std::chrono::seconds(60)));
            ASSERT_TRUE(finish_child(b, out_b, code_b, std::chrono::seconds(60)));
            ASSERT_EQ(code_a, 0) << out_a;
            ASSERT_EQ(code_b, 0) << out_b;
            EXPECT_EQ(lines_of(out_a, "open "), std::vector<std::string>{"ok"});
            EXPECT_EQ(lines_of(out_b, "open "), std::vector<std::string>{"ok"});
            const int total = (round + 1) * c.kept_per_round;
            EXPECT_EQ(on_disk(db), (Disk{{"Score", "int:" + std::to_string(total)}}))
                << out_a << out_b;
            // Each store holds the file's merged value after its last commit; the one that
            // committed last holds the total.
            const std::string end = "value=" + std::to_string(total) + " status=ok";
            EXPECT_TRUE(lines_of(out_a, end).size() + lines_of(out_b, end).size() >= 1)
                << out_a << out_b;
        }
    }
}

// Two stores on one file (the folder lock off), both opened on Score = 100, Player = 1 and
// Daily_Deals = "a"; the first commits its changes, then the second. Counters add up both
// changes, however they were written; other keys are set per key (the later commit wins);
// keys a store did not change keep the other's values; each store then holds what it wrote,
// merged.
TEST(SqliteStoreTwoWriters, ACommitMergesItsChangesPerKeyWithTheFile) {
    struct Change {
        const char* key;
        int32_t add;  // counters: added through add_int; others: set to this
    };
    struct Case {
        const char* name;
        std::vector<Change> first, second;
        Disk file;                          // after both commits
        int32_t first_score, second_score;  // each store's Score after its commit
    };
    const Case cases[] = {
        {"both add to a counter",
         {{"Score", 5}},
         {{"Score", 3}},
         {{"Score", "int:108"}, {"Player", "int:1"}, {"Daily_Deals", "text:a"}},
         105,
         108},
        {"a price taken off and cash earned",
         {{"Score", -60}},
         {{"Score", 40}},
         {{"Score", "int:80"}, {"Player", "int:1"}, {"Daily_Deals", "text:a"}},
         40,
         80},
        {"a set key: the later commit wins, the other keys stay",
         {{"Player", 2}, {"Score", 1}},
         {{"Player", 3}},
         {{"Score", "int:101"}, {"Player", "int:3"}, {"Daily_Deals", "text:a"}},
         101,
         100},
        {"a counter saturates",
         {{"Score", INT32_MAX - 100}},
         {{"Score", 50}},
         {{"Score", "int:" + std::to_string(INT32_MAX)},
          {"Player", "int:1"},
          {"Daily_Deals", "text:a"}},
         INT32_MAX,
         INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string db = dir / "skarvello.db";
        {
            SqliteStore made(db);
            made.set_int("Score", 100);
            made.set_int("Player", 1);
            made.set_string("Daily_Deals", "a");
        }
        SqliteStore::Options o;
        o.counters = {"Score"};
        o.lock_folder = false;
        SqliteStore first(db, o), second(db, o);
        auto apply = [](SqliteStore& store, const std::vector<Change>& changes) {
            for (const Change& ch : changes) {
                if (std::string(ch.key) == "Score") {
                    // The game's purchases write the counter back as a plain set.
                    if (ch.add < 0)
                        store.set_int(ch.key, store.get_int(ch.key, 0) + ch.add);
                    else
                        store.add_int(ch.key, ch.add);
                } else {
                    store.set_int(ch.key, ch.add);
                }
            }
            store.end_frame();
        };
        apply(first, c.first);
        apply(second, c.second);
        EXPECT_EQ(on_disk(db), c.file);
        EXPECT_EQ(first.get_int("Score", 0), c.first_score);
        EXPECT_EQ(second.get_int("Score", 0), c.second_score);
        EXPECT_EQ(first.status(), Status::ok) << first.notice();
        EXPECT_EQ(second.status(), Status::ok) << second.notice();
    }
}

// While a game holds the folder, a second one is told so at once, reads the saved progress,
// plays on from memory and writes nothing; once the first closes, the next one saves again.
TEST(SqliteStoreTwoWriters, ASecondGameOnAHeldFolderIsToldAtOnceAndWritesNothing) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    {
        SqliteStore first(db);
        first.set_int("Score", 5);
        first.flush();
        const std::string db_bytes = read_file(db), wal_bytes = read_file(db + "-wal");

        auto start = std::chrono::steady_clock::now();
        Child second = spawn_child({"add", db, "Score", "50", "locked", "-"});
        ASSERT_GT(second.pid, 0);
        std::string out;
        int code = 0;
        ASSERT_TRUE(finish_child(second, out, code, std::chrono::seconds(30)));
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(code, 0) << out;
        EXPECT_LT(seconds, 2.0) << "the second game waited for the first";
        EXPECT_EQ(lines_of(out, "open "), std::vector<std::string>{"memory_only"});
        std::vector<std::string> notices = lines_of(out, "notice: ");
        ASSERT_EQ(notices.size(), 1u) << out;
        EXPECT_TRUE(contains(notices[0], "Another Skarvello is using " + dir.path() + ";"))
            << notices[0];
        EXPECT_TRUE(contains(notices[0], "this game plays without saving")) << notices[0];
        EXPECT_EQ(lines_of(out, "value=55 status=memory_only").size(), 1u) << out;

        EXPECT_EQ(read_file(db), db_bytes);
        EXPECT_EQ(read_file(db + "-wal"), wal_bytes);
        EXPECT_EQ(on_disk(db), (Disk{{"Score", "int:5"}}));
        EXPECT_EQ(first.status(), Status::ok);
    }
    int code = 0;
    std::string out = run_child({"add", db, "Score", "50", "locked", "-"}, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "open ok\nvalue=55 status=ok\n");
    EXPECT_EQ(on_disk(db), (Disk{{"Score", "int:55"}}));
}

// The lock of a game killed while it writes goes with it: the lock file stays behind and the
// next game opens and saves as usual.
TEST(SqliteStoreTwoWriters, AKilledGamesLockDoesNotBlockTheNext) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    Child c = spawn_child({"run", db, "0"});
    ASSERT_GT(c.pid, 0);
    std::string out;
    read_until_frame(c.out, out, 20, std::chrono::seconds(10));
    ASSERT_GE(last_reported(out), 20) << out;
    {
        SqliteStore held(db);  // the killed game did hold the folder
        EXPECT_EQ(held.status(), Status::memory_only);
        EXPECT_TRUE(contains(held.notice(), "Another Skarvello is using")) << held.notice();
    }
    ::kill(c.pid, SIGKILL);
    read_out(c.out, out, std::chrono::seconds(10));
    ::close(c.out);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_TRUE(fs::exists(dir / "skarvello.lock"));

    SqliteStore next(db);
    EXPECT_EQ(next.status(), Status::ok) << next.notice();
    EXPECT_TRUE(next.notice().empty()) << next.notice();
    EXPECT_GE(next.get_int("frame", 0), last_reported(out));
    next.set_int("after", 1);
    next.flush();
    EXPECT_EQ(on_disk(db).at("after"), "int:1");
}

// ---- files that are not regular files -------------------------------------------------------

// A FIFO or a folder in place of the file, one of its journal files or the lock: the store
// does not wait on it, says which file it is and plays from memory. A child process runs the
// store so that a store that waits forever is killed and fails the test.
TEST(SqliteStoreOddFiles, AreRefusedWithANoticeAndTheGamePlaysFromMemory) {
    struct Case {
        const char* file;
        bool fifo;  // else a folder
        const char* kind;
    };
    const Case cases[] = {
        {"skarvello.db", true, "a FIFO"},
        {"skarvello.db", false, "a folder"},
        {"skarvello.db-wal", true, "a FIFO"},
        {"skarvello.db-journal", true, "a FIFO"},
        {"skarvello.db-journal", false, "a folder"},
        {"skarvello.lock", true, "a FIFO"},
        {"skarvello.lock", false, "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as " + c.kind);
        TempDir dir;
        const std::string db = dir / "skarvello.db", odd = dir / c.file;
        if (c.fifo)
            ASSERT_EQ(::mkfifo(odd.c_str(), 0600), 0);
        else
            ASSERT_TRUE(fs::create_directory(odd));
        Child child = spawn_child({"add", db, "Score", "3", "locked", "-"});
        ASSERT_GT(child.pid, 0);
        std::string out;
        int code = 0;
        ASSERT_TRUE(finish_child(child, out, code, std::chrono::seconds(10)))
            << "the store waited on " << odd << ": " << out;
        ASSERT_EQ(code, 0) << out;
        EXPECT_EQ(lines_of(out, "open "), std::vector<std::string>{"memory_only"});
        std::vector<std::string> notices = lines_of(out, "notice: ");
        ASSERT_EQ(notices.size(), 1u) << out;
        const std::string named = std::string(c.file) == "skarvello.db" ? "" : odd + " ";
        EXPECT_TRUE(contains(notices[0], named + "is " + c.kind + ", not a regular file"))
            << notices[0];
        EXPECT_TRUE(contains(notices[0], odd)) << notices[0];
        EXPECT_EQ(lines_of(out, "value=3 status=memory_only").size(), 1u) << out;
        EXPECT_EQ(fs::is_fifo(odd), c.fifo);
        EXPECT_EQ(fs::is_directory(odd), !c.fifo);
        if (std::string(c.file) != "skarvello.db") {
            EXPECT_FALSE(fs::exists(db));
        }
    }
}

// ---- damaged files --------------------------------------------------------------------------

// A good file of the store with many values, closed.
void make_good_file(const std::string& db) {
    // 300 texts of 500 bytes are 150,000 bytes, more than 36 pages of 4096, so cutting the file in
    // half or spoiling its fourth page hits pages in use. Closing the store must leave no log,
    // which the damage test asserts.
    SqliteStore store(db);
    for (int i = 0; i < 300; ++i)
        store.set_string("key_" + std::to_string(i), std::string(500, char('a' + i % 26)));
    store.set_int("Score", 1234);
    store.end_frame();
}

struct DamageCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // path as their argument.
    void (*make)(const std::string& db);
    const char* reason;  // part of the message; alternatives separated by '|'
};

// Tries the parts between the bars one after another: "a|b" looks for "a" and then for "b". For
// the last part end is npos, and substr stops at the end of the string. An empty part would match
// any text.
bool contains_one_of(const std::string& text, const std::string& alternatives) {
    size_t begin = 0;
    for (;;) {
        size_t end = alternatives.find('|', begin);
        if (contains(text, alternatives.substr(begin, end - begin))) return true;
        if (end == std::string::npos) return false;
        begin = end + 1;
    }
}

// Several wordings are accepted where the same damage may be noticed at different stages of
// opening.
const DamageCase damage_cases[] = {
    {"random bytes", [](const std::string& db) { write_file(db, random_bytes(8192, 1)); },
     "not a database"},
    {"text file", [](const std::string& db) { write_file(db, "Skarvello save\nScore=100\n"); },
     "not a database"},
    {"header then garbage",
     [](const std::string& db) {
         // The explicit length keeps the nul that ends SQLite's 16-byte signature. With 8176
         // random bytes the file has 8192, so it passes for a database by its first bytes only.
         write_file(db, std::string("SQLite format 3\0", 16) + random_bytes(8176, 2));
     },
     "not a database"},
    {"truncated database",
     [](const std::string& db) {
         make_good_file(db);
         fs::resize_file(db, fs::file_size(db) / 2);
     },
     "pages are corrupt|integrity check failed"},
    {"truncated header",
     [](const std::string& db) {
         make_good_file(db);
         // Shorter than the 100-byte header an SQLite database begins with.
         fs::resize_file(db, 50);
     },
     "not an SQLite database|pages are corrupt"},
    {"corrupt page",
     [](const std::string& db) {
         make_good_file(db);
         std::string bytes = read_file(db);
         // Pages count from 1, so offset 3 * 4096 = 12288 is the start of page 4, the page named
         // in the expected message. The file keeps its size, and only the content is wrong.
         bytes.replace(3 * 4096, 4096, random_bytes(4096, 3));
         write_file(db, bytes);
     },
     "pages are corrupt|integrity check failed: Page 4"},
    {"another program's database",
     [](const std::string& db) {
         // A sound database as far as SQLite is concerned; only its tables show that it is not a
         // save.
         raw_exec(
             db, "CREATE TABLE prefs (name TEXT, value TEXT); INSERT INTO prefs VALUES ('a', 'b')");
     },
     "another program"},
};

// Runs once for each row of damage_cases, each time in a directory of its own.
class SqliteStoreDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SqliteStoreDamage, IsMovedAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    GetParam().make(db);
    // A leftover log would hold part of the contents, and the bytes read below would not be the
    // whole of the damaged file.
    ASSERT_FALSE(fs::exists(db + "-wal"));
    const std::string bytes = read_file(db);
    {
        SqliteStore store(db);
        EXPECT_EQ(store.status(), Status::ok);
        const std::string moved = store.moved_aside_to();
        // rfind with position 0 can only match at the start, so this tests for the prefix.
        ASSERT_EQ(moved.rfind(db + ".damaged-", 0), 0u) << moved;
        EXPECT_EQ(read_file(moved), bytes);
        auto notices = store.take_notices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_TRUE(contains(notices[0], db + " is damaged")) << notices[0];
        EXPECT_TRUE(contains_one_of(notices[0], GetParam().reason)) << notices[0];
        EXPECT_TRUE(contains(notices[0], "moved to " + moved)) << notices[0];
        EXPECT_EQ(store.get_int("Score", 0), 0);
        // The fresh file has to work as a normal save: the value is read back by the next store,
        // which has nothing to report.
        store.set_int("Score", 5);
        store.end_frame();
    }
    SqliteStore again(db);
    EXPECT_TRUE(again.notice().empty()) << again.notice();
    EXPECT_EQ(again.get_int("Score", 0), 5);
}

// Test names may hold only letters, digits and underscores and must differ within the suite:
// "random bytes" becomes "random_bytes". The cast matters because isalnum is undefined for
// negative values.
std::string damage_name(const ::testing::TestParamInfo<DamageCase>& p) {
    std::string n = p.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreDamage, ::testing::ValuesIn(damage_cases), damage_name);

TEST(SqliteStoreDamageNames, AnEarlierDamagedFileIsNeverOverwritten) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    std::vector<std::string> moved;
    // The rounds follow each other so quickly that the names can carry the same second, and the
    // store then has to find a free one. Each round overwrites the fresh file of the round before,
    // whose store is already closed.
    for (int i = 0; i < 3; ++i) {
        write_file(db, "damaged " + std::to_string(i));
        SqliteStore store(db);
        moved.push_back(store.moved_aside_to());
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read_file(moved[i]), "damaged " + std::to_string(i)) << moved[i];
}

// The write-ahead log of a damaged file goes with it, so that the fresh file never reads it.
TEST(SqliteStoreDamageNames, TheLogMovesWithTheDamagedFile) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    write_file(db, random_bytes(4096, 4));
    // This is the name under which SQLite looks for the log of the fresh file, so leaving it
    // behind would put it beside a database it does not belong to.
    write_file(db + "-wal", random_bytes(4096, 5));
    SqliteStore store(db);
    const std::string moved = store.moved_aside_to();
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(read_file(moved + "-wal"), random_bytes(4096, 5));
    store.set_int("Score", 9);
    store.flush();
    EXPECT_EQ(on_disk(db), (Disk{{"Score", "int:9"}}));
}

// When the damaged file cannot be moved aside it stays as it is and nothing is written to it.
TEST(SqliteStoreDamageNames, ADamagedFileThatCannotBeMovedIsLeftUntouched) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    write_file(db, "not a database");
    // Every name the store may pick in the next seconds is taken.
    const auto now = std::chrono::system_clock::now();
    // The time in the name has whole seconds in local time. For each of 5 seconds, from one before
    // now to three after, the plain name and the suffixes -2 to -999 are taken: 999 names a
    // second, 4995 files.
    for (int sec = -1; sec <= 3; ++sec) {
        std::time_t t = std::chrono::system_clock::to_time_t(now + std::chrono::seconds(sec));
        std::tm tm{};
        localtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        const std::string base = db + ".damaged-" + stamp;
        write_file(base, "");
        for (int n = 2; n < 1000; ++n) write_file(base + "-" + std::to_string(n), "");
    }
    SqliteStore store(db);
    EXPECT_EQ(store.status(), Status::memory_only);
    EXPECT_TRUE(contains(store.notice(), "could not be moved aside")) << store.notice();
    EXPECT_TRUE(contains(store.notice(), "left untouched")) << store.notice();
    store.set_int("Score", 1);
    store.end_frame();
    store.flush();
    // The values still work in memory, while the file below keeps its bytes through a frame end
    // and a flush.
    EXPECT_EQ(store.get_int("Score", 0), 1);
    EXPECT_EQ(read_file(db), "not a database");
}

// ---- failed writes --------------------------------------------------------------------------

struct WriteFailure {
    const char* name;
    // The SQLite result code that the fault VFS is told to fail with.
    int code;
    int after;  // successful writes before the failure
    // Words of SQLite's error that the notice must pass on.
    const char* message;
};

class SqliteStoreWriteFailure : public ::testing::TestWithParam<WriteFailure> {
  protected:
    // Healed both before and after: a failed ASSERT can leave a test with the fault still set, and
    // the VFS outlives the fixture.
    void SetUp() override { FaultVfs::instance().heal(); }
    void TearDown() override { FaultVfs::instance().heal(); }
    SqliteStore::Options options() const {
        SqliteStore::Options o;
        o.vfs = FaultVfs::name;
        // Short, so that a few calls of end_frame are enough to see both the pause and the retry.
        o.retry_interval_frames = 2;
        return o;
    }
    // Must stay above db_: members are initialised in the order of declaration, and the path is
    // made from the directory.
    TempDir dir_;
    const std::string db_ = dir_ / "skarvello.db";
};

TEST_P(SqliteStoreWriteFailure, KeepsTheFileRunsFromMemoryAndRetries) {
    FaultVfs& vfs = FaultVfs::instance();
    const Disk before = {{"Score", "int:100"}, {"Daily_Deals", "text:5"}};
    // Larger than four pages of 4096 bytes, so the commit needs several writes and a failure after
    // 2 or 3 good ones lands in its middle.
    const std::string big(20000, 'b');
    SqliteStore store(db_, options());
    store.set_int("Score", 100);
    store.set_string("Daily_Deals", "5");
    store.end_frame();
    ASSERT_EQ(store.status(), Status::ok);

    vfs.fail_writes(GetParam().code, GetParam().after);
    store.set_int("Score", 180);
    store.set_string("Daily_Deals", "6");
    store.set_string("big", big);
    store.end_frame();
    EXPECT_EQ(store.status(), Status::write_failing);
    EXPECT_TRUE(contains(store.notice(), "Saving to " + db_ + " failed")) << store.notice();
    EXPECT_TRUE(contains(store.notice(), GetParam().message)) << store.notice();
    EXPECT_EQ(store.get_int("Score", 0), 180);
    // on_disk uses the default VFS, so it can read while the fault is set. The file must hold the
    // whole old frame; a Score of 180 without the big text would be half a commit.
    EXPECT_EQ(on_disk(db_), before);

    // The game goes on; the store retries every other frame and tells only once.
    int failures = vfs.failures();
    for (int i = 0; i < 6; ++i) {
        store.add_int("Score", 1);
        store.end_frame();
    }
    // Six frames with a retry every other frame must add at least two failures to those counted
    // before the loop.
    EXPECT_GE(vfs.failures(), failures + 2);
    EXPECT_EQ(store.get_int("Score", 0), 186);
    // The single notice is the one of the first failure, which was only looked at and not taken so
    // far; the retries add none.
    EXPECT_EQ(store.take_notices().size(), 1u);
    EXPECT_EQ(on_disk(db_), before);

    vfs.heal();
    // These frames write nothing new, so the store has to retry the waiting values by itself.
    // Three frames cover the interval of 2 wherever its count stands.
    for (int i = 0; i < 3; ++i) store.end_frame();  // the retry interval is 2 frames
    EXPECT_EQ(store.status(), Status::ok);
    auto notices = store.take_notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(contains(notices[0], "works again")) << notices[0];
    const Disk after = {{"Score", "int:186"}, {"Daily_Deals", "text:6"}, {"big", "text:" + big}};
    EXPECT_EQ(on_disk(db_), after);
}

// The store is destroyed with the fault still set, so its last attempt to save fails too. The 200
// is lost, but the file must open without a notice and still hold the 100 of the last good frame.
TEST_P(SqliteStoreWriteFailure, ClosingWhileWritesFailLosesNothingSaved) {
    {
        SqliteStore store(db_, options());
        store.set_int("Score", 100);
        store.end_frame();
        FaultVfs::instance().fail_writes(GetParam().code, GetParam().after);
        store.set_int("Score", 200);
        store.set_string("big", std::string(20000, 'c'));
        store.end_frame();
        store.flush();
        EXPECT_EQ(store.status(), Status::write_failing);
    }
    FaultVfs::instance().heal();
    SqliteStore again(db_);
    EXPECT_TRUE(again.notice().empty()) << again.notice();
    EXPECT_EQ(again.get_int("Score", 0), 100);
}

// The names in the table already hold only letters and underscores, so they serve as they are.
std::string failure_name(const ::testing::TestParamInfo<WriteFailure>& p) {
    return p.param.name;
}

// Each error occurs once at the first write and once after 2 or 3 good ones, which breaks off a
// commit already begun.
INSTANTIATE_TEST_SUITE_P(
    Faults, SqliteStoreWriteFailure,
    ::testing::Values(WriteFailure{"full", SQLITE_FULL, 0, "full"},
                      WriteFailure{"full_mid_commit", SQLITE_FULL, 2, "full"},
                      WriteFailure{"io_error", SQLITE_IOERR_WRITE, 0, "I/O error"},
                      WriteFailure{"io_error_mid_commit", SQLITE_IOERR_WRITE, 3, "I/O error"}),
    failure_name);

TEST(SqliteStoreFailure, ANewFileOnAFullDiskIsMadeOnALaterFrame) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    FaultVfs& vfs = FaultVfs::instance();
    // Set before the store exists, so that even making the tables fails.
    vfs.fail_writes(SQLITE_FULL);
    SqliteStore::Options o;
    o.vfs = FaultVfs::name;
    // No waiting between retries, so the one end_frame after the heal has to succeed.
    o.retry_interval_frames = 0;
    SqliteStore store(db, o);
    EXPECT_EQ(store.status(), Status::write_failing);
    EXPECT_TRUE(contains(store.notice(), "full")) << store.notice();
    store.set_int("Player", 3);
    store.end_frame();
    EXPECT_EQ(store.get_int("Player", 0), 3);
    vfs.heal();
    store.end_frame();
    EXPECT_EQ(store.status(), Status::ok);
    // The late save has to make the table as well as the row, or on_disk would report a failure.
    EXPECT_EQ(on_disk(db), (Disk{{"Player", "int:3"}}));
}

TEST(SqliteStoreFailure, AReadOnlyFileKeepsItsValuesAndTheGameRunsFromMemory) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    {
        SqliteStore store(db);
        // No end_frame follows, so the value reaches the file only when the store closes.
        store.set_int("Score", 7);
    }
    FaultVfs& vfs = FaultVfs::instance();
    vfs.set_read_only(true);
    {
        SqliteStore::Options o;
        o.vfs = FaultVfs::name;
        SqliteStore store(db, o);
        EXPECT_EQ(store.get_int("Score", 0), 7) << store.notice();
        store.set_int("Score", 8);
        store.end_frame();
        EXPECT_EQ(store.status(), Status::write_failing);
        EXPECT_TRUE(contains(store.notice(), "the file is read-only")) << store.notice();
        EXPECT_EQ(store.get_int("Score", 0), 8);
    }
    vfs.heal();
    // The 7 shows that neither the frame nor the closing of the second store got the 8 through.
    EXPECT_EQ(on_disk(db), (Disk{{"Score", "int:7"}}));
}

TEST(SqliteStoreFailure, APathThatCannotBeOpenedRunsFromMemory) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    // A directory at the file's path cannot be opened as a database. That is no damage, so it must
    // stay where it is and keep its name.
    fs::create_directory(db);
    SqliteStore store(db);
    EXPECT_EQ(store.status(), Status::memory_only);
    EXPECT_TRUE(contains(store.notice(), "Cannot open saved progress " + db)) << store.notice();
    EXPECT_TRUE(store.moved_aside_to().empty());
    store.set_int("Score", 3);
    store.end_frame();
    store.flush();
    EXPECT_EQ(store.get_int("Score", 0), 3);
    EXPECT_TRUE(fs::is_directory(db));
}

// ---- readable saves -------------------------------------------------------------------------

// No file beside the save: nothing was moved aside.
bool nothing_moved_aside(const TempDir& dir) {
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (contains(e.path().filename().string(), ".damaged-")) return false;
    return true;
}

struct ReadableCase {
    const char* name;
    const char* sql;      // run on a good file with Score = 1234 and Health = 8
    bool score_readable;  // false: the row of "Score" breaks the table's checks
};

const ReadableCase readable_cases[] = {
    {"analyzed", "ANALYZE", true},
    {"extra table and index",
     "CREATE TABLE notes (a TEXT); INSERT INTO notes VALUES ('x'); CREATE INDEX n ON notes (a)",
     true},
    {"row out of range",
     "PRAGMA ignore_check_constraints = 1; "
     "INSERT OR REPLACE INTO saved_values VALUES ('Score', 'int', 99999999999, NULL)",
     false},
    {"row of unknown kind",
     "PRAGMA ignore_check_constraints = 1; "
     "INSERT OR REPLACE INTO saved_values VALUES ('Score', 'float', NULL, NULL)",
     false},
};

class SqliteStoreReadable : public ::testing::TestWithParam<ReadableCase> {};

TEST_P(SqliteStoreReadable, LoadsEveryValidRowAndKeepsSaving) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    {
        SqliteStore store(db);
        store.set_int("Score", 1234);
        store.set_int("Health", 8);
        store.set_string("Daily_Deals", "3");
    }
    // Runs while no store has the file open, so the next store meets the change at opening.
    raw_exec(db, GetParam().sql);
    {
        SqliteStore store(db);
        EXPECT_EQ(store.status(), Status::ok) << store.notice();
        EXPECT_TRUE(store.moved_aside_to().empty());
        EXPECT_EQ(store.get_int("Health", 6), 8);
        EXPECT_EQ(store.get_string("Daily_Deals", "null"), "3");
        // One bad row costs only itself: Score falls back to the default 0, while the keys checked
        // above keep their values.
        EXPECT_EQ(store.get_int("Score", 0), GetParam().score_readable ? 1234 : 0);
        auto notices = store.take_notices();
        if (GetParam().score_readable) {
            // The message after << is evaluated only when the check fails, and there is a first
            // notice then.
            EXPECT_TRUE(notices.empty()) << notices[0];
        } else {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_TRUE(contains(notices[0], "1 value could not be read ('Score')")) << notices[0];
        }
        store.set_int("Player", 2);
        store.end_frame();
        EXPECT_EQ(store.status(), Status::ok) << store.notice();
    }
    EXPECT_TRUE(nothing_moved_aside(dir));
    Disk disk = on_disk(db);
    EXPECT_EQ(disk["Player"], "int:2");
    EXPECT_EQ(disk["Health"], "int:8");
}

std::string readable_name(const ::testing::TestParamInfo<ReadableCase>& p) {
    std::string n = p.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreReadable, ::testing::ValuesIn(readable_cases),
                         readable_name);

// A file of a newer version, or with a trigger this game does not know, is played from memory
// and never written, moved or checkpointed.
TEST(SqliteStoreReadOnly, AFileItDoesNotKnowIsReadAndLeftUntouched) {
    struct Case {
        const char* sql;
        const char* notice;
    };
    const Case cases[] = {
        {"PRAGMA user_version = 7", "newer version of the game (version 7"},
        {"CREATE TRIGGER t AFTER INSERT ON saved_values BEGIN SELECT 1; END", "trigger 't'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        TempDir dir;
        const std::string db = dir / "skarvello.db";
        {
            SqliteStore store(db);
            store.set_int("Score", 1234);
        }
        raw_exec(db, c.sql);
        // Taken after the SQL has run and its connection is closed, so it is the exact state the
        // store must leave behind.
        const std::string bytes = read_file(db);
        {
            SqliteStore store(db);
            EXPECT_EQ(store.status(), Status::read_only);
            EXPECT_EQ(store.get_int("Score", 0), 1234);
            auto notices = store.take_notices();
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_TRUE(contains(notices[0], c.notice)) << notices[0];
            EXPECT_TRUE(contains(notices[0], "left untouched")) << notices[0];
            store.add_int("Score", 80);
            // 1234 + 80: the game plays on from the loaded value, in memory only.
            EXPECT_EQ(store.get_int("Score", 0), 1314);
            // Many frames and a flush, so that a save put off to a later frame would show as well.
            for (int i = 0; i < 100; ++i) store.end_frame();
            store.flush();
            EXPECT_EQ(store.status(), Status::read_only);
        }
        EXPECT_EQ(read_file(db), bytes);
        // An empty log may remain, since merely opening a database in WAL mode can create one;
        // with any content it would mean that something was written.
        EXPECT_TRUE(!fs::exists(db + "-wal") || fs::file_size(db + "-wal") == 0);
        EXPECT_TRUE(nothing_moved_aside(dir));
    }
}

// ---- a file that cannot be opened for writing -----------------------------------------------

class SqliteStoreUnwritable : public ::testing::Test {
  protected:
    void SetUp() override { FaultVfs::instance().heal(); }
    void TearDown() override { FaultVfs::instance().heal(); }
    SqliteStore::Options options() const {
        SqliteStore::Options o;
        o.vfs = FaultVfs::name;
        o.retry_interval_frames = 3;
        return o;
    }
    // Writes through the default VFS and closes at once, so the save is complete before a test
    // sets its fault.
    void make_save() {
        SqliteStore store(db_);
        store.set_int("boost_motion", 4);
        store.set_int("play_help", 1);
        store.set_int("Score", 500);
    }
    TempDir dir_;
    const std::string db_ = dir_ / "skarvello.db";
};

// At start the save is loaded read-only; the game plays from memory, retries, and once writing
// works writes everything changed since, keeping what it did not change.
TEST_F(SqliteStoreUnwritable, LoadsWhatCanBeReadAndWritesTheChangesOnceItCan) {
    // The faults are plain functions, so that each is set only after the save has been made.
    struct Case {
        const char* name;
        void (*fault)();
        const char* words;
    };
    const Case cases[] = {
        {"read-only folder", [] { FaultVfs::instance().set_read_only_folder(true); },
         "the folder is read-only"},
        {"full disk",
         [] {
             FaultVfs::instance().fail_writes(SQLITE_FULL);
             // The shared-memory file beside the database needs space too, so it fails as well;
             // the system error ENOSPC is what marks this failure as a full disk.
             FaultVfs::instance().fail_shm(SQLITE_IOERR_SHMSIZE, ENOSPC);
         },
         "the disk is full"},
        {"read-only file", [] { FaultVfs::instance().set_read_only(true); },
         "the file is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one directory, so each starts without the fault and without the files of
        // the one before, whose store closed at the end of its round.
        FaultVfs::instance().heal();
        fs::remove_all(dir_.path());
        fs::create_directory(dir_.path());
        make_save();
        c.fault();
        SqliteStore store(db_, options());
        EXPECT_EQ(store.status(), Status::write_failing);
        EXPECT_EQ(store.get_int("boost_motion", 0), 4);
        EXPECT_EQ(store.get_int("play_help", 0), 1);
        auto notices = store.take_notices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_TRUE(
            contains(notices[0], "is loaded, but it cannot be written: " + std::string(c.words)))
            << notices[0];
        store.add_int("boost_motion", -1);
        // With an interval of 3, ten frames hold several retries, and none of them may add a
        // notice.
        for (int i = 0; i < 10; ++i) store.end_frame();
        EXPECT_EQ(store.status(), Status::write_failing);
        EXPECT_TRUE(store.take_notices().empty());

        FaultVfs::instance().heal();
        // One frame more than the interval, so a retry falls among them wherever its count stands.
        for (int i = 0; i < 4; ++i) store.end_frame();
        EXPECT_EQ(store.status(), Status::ok);
        notices = store.take_notices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_TRUE(contains(notices[0], "works again")) << notices[0];
        // boost_motion is 4 - 1 = 3; the other two were not changed in this run and must survive
        // the late save.
        EXPECT_EQ(on_disk(db_),
                  (Disk{{"boost_motion", "int:3"}, {"play_help", "int:1"}, {"Score", "int:500"}}));
    }
}

// The interval is 3 frames, but no frame ends here, so only the flush itself can bring the
// recovery.
TEST_F(SqliteStoreUnwritable, AFlushRetriesAtOnce) {
    make_save();
    FaultVfs::instance().set_read_only_folder(true);
    SqliteStore store(db_, options());
    store.set_int("Score", 501);
    store.flush();
    EXPECT_EQ(store.status(), Status::write_failing);
    FaultVfs::instance().heal();
    store.flush();
    EXPECT_EQ(store.status(), Status::ok);
    EXPECT_EQ(on_disk(db_).at("Score"), "int:501");
}

// No save yet and a folder where none can be made: the game plays from memory and the file is
// made once the folder can be written.
TEST_F(SqliteStoreUnwritable, ANewSaveInAReadOnlyFolderIsMadeLater) {
    // Set before the store and without make_save, so there is neither a file to read nor a way to
    // make one.
    FaultVfs::instance().set_read_only_folder(true);
    SqliteStore store(db_, options());
    // Only memory for now, yet not for good: the same store reaches ok further down without being
    // opened again.
    EXPECT_EQ(store.status(), Status::memory_only);
    EXPECT_TRUE(contains(store.notice(), "the folder is read-only")) << store.notice();
    EXPECT_FALSE(fs::exists(db_));
    store.set_int("Player", 3);
    store.end_frame();
    FaultVfs::instance().heal();
    for (int i = 0; i < 4; ++i) store.end_frame();
    EXPECT_EQ(store.status(), Status::ok);
    EXPECT_EQ(on_disk(db_), (Disk{{"Player", "int:3"}}));
}

// A save that was read-only leaves -wal and -shm files without write permission; once the
// save may be written again they get its permissions back and the newest frames are read.
TEST(SqliteStoreCompanions, ReadOnlyLeftoversAreMadeWritableAgain) {
    TempDir dir;
    const std::string db = dir / "skarvello.db";
    {
        SqliteStore store(db);
        store.set_int("Score", 1);
    }
    {
        // A writer that leaves its log behind (as a killed one does).
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
        // Keeps the update in the log at closing. The database file still says 1 and the log says
        // 2, so reading 2 below proves that the log was used.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(raw, "UPDATE saved_values SET int_value = 2 WHERE key = 'Score'", nullptr,
                     nullptr, nullptr);
        sqlite3_close(raw);
    }
    ASSERT_TRUE(fs::exists(db + "-wal"));
    ASSERT_TRUE(fs::exists(db + "-shm"));
    fs::permissions(db + "-wal", fs::perms::owner_read | fs::perms::group_read);
    fs::permissions(db + "-shm", fs::perms::owner_read | fs::perms::group_read);
    // The companions are expected to end with exactly the permissions of the database file.
    const fs::perms db_perms = fs::status(db).permissions();
    SqliteStore store(db);
    EXPECT_EQ(store.status(), Status::ok) << store.notice();
    EXPECT_EQ(store.get_int("Score", 0), 2);
    EXPECT_EQ(fs::status(db + "-wal").permissions(), db_perms);
    EXPECT_EQ(fs::status(db + "-shm").permissions(), db_perms);
    // Reading the log is not enough; the store must also be able to write again.
    store.set_int("Score", 3);
    store.end_frame();
    EXPECT_EQ(store.status(), Status::ok);
    EXPECT_EQ(on_disk(db).at("Score"), "int:3");
}

// ---- durability -----------------------------------------------------------------------------

// Frames commit without a sync; a frame marked as one that must last syncs, once.
TEST(SqliteStoreSync, AFrameMarkedDurableSyncsAndOthersDoNot) {
    TempDir dir;
    FaultVfs& vfs = FaultVfs::instance();
    vfs.heal();
    SqliteStore::Options o;
    o.vfs = FaultVfs::name;
    SqliteStore store(dir / "skarvello.db", o);
    store.set_int("Score", 1);
    store.end_frame();
    // Counted only after the first frame, because making a new file may sync.
    int syncs = vfs.syncs();
    for (int i = 0; i < 5; ++i) {
        store.add_int("Score", 1);
        store.end_frame();
    }
    // Five commits, and the count has not moved.
    EXPECT_EQ(vfs.syncs(), syncs);

    store.add_int("Revive_chance", 1);
    store.sync_frame();
    store.end_frame();
    EXPECT_GT(vfs.syncs(), syncs);
    syncs = vfs.syncs();
    // The mark holds for one frame: this one has nothing marked and must not sync again.
    store.end_frame();
    EXPECT_EQ(vfs.syncs(), syncs);

    // A scene load without writes of its own still syncs the earlier frames' commits.
    store.add_int("Score", 1);
    store.end_frame();
    syncs = vfs.syncs();
    store.sync_frame();
    store.end_frame();
    EXPECT_GT(vfs.syncs(), syncs);
}

}  // namespace
}  // namespace skv
