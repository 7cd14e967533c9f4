// A small program that drives a SqliteStore for the store tests in other processes.
//   store_crash_child run DB FRAMES   write frame after frame (FRAMES 0: until killed), printing
//                                     each completed frame's number on stdout
//   store_crash_child print DB KEY... print "KEY=int:V", "KEY=text:V" or "KEY=none" per key
//   store_crash_child add DB KEY N HOW GO
//                                     add 1 to KEY N times, a commit each, once the file GO
//                                     exists ("-": at once); HOW: "counter" (KEY merged as a
//                                     counter, no folder lock), "plain" (neither) or "locked"
//                                     (KEY a counter, the folder locked). Prints "open STATUS",
//                                     each notice as "notice: TEXT", then "value=V status=S"
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sqlite_store.hpp"
#include "platform_child/crash_frames.hpp"

namespace {

void say(const std::string& s) {
    const char* p = s.data();
    size_t left = s.size();
    while (left > 0) {
        ssize_t n = ::write(1, p, left);
        if (n <= 0) std::_Exit(3);
        p += n;
        left -= size_t(n);
    }
}

int run(const char* db, long frames) {
    skv::SqliteStore store(db);
    if (!store.notice().empty()) std::fprintf(stderr, "%s\n", store.notice().c_str());
    int start = store.get_int("frame", 0);
    for (long i = 0; frames == 0 || i < frames; ++i) {
        int f = start + 1 + int(i);
        skv::test::write_crash_frame(store, f);
        store.end_frame();
        if (f % 97 == 0) store.flush();
        if (store.status() != skv::SqliteStore::Status::ok) return 4;
        say(std::to_string(f) + "\n");
    }
    return 0;
}

const char* status_name(skv::SqliteStore::Status s) {
    switch (s) {
        case skv::SqliteStore::Status::ok:
            return "ok";
        case skv::SqliteStore::Status::write_failing:
            return "write_failing";
        case skv::SqliteStore::Status::memory_only:
            return "memory_only";
        case skv::SqliteStore::Status::read_only:
            return "read_only";
    }
    return "unknown";
}

int add(const char* db, const char* key, long n, const std::string& how, const char* go) {
    skv::SqliteStore::Options o;
    o.retry_interval_frames = 0;
    o.busy_timeout_ms = 5000;
    if (how != "plain") o.counters.emplace_back(key);
    o.lock_folder = how == "locked";
    skv::SqliteStore store(db, o);
    say(std::string("open ") + status_name(store.status()) + "\n");
    for (const std::string& t : store.take_notices()) say("notice: " + t + "\n");
    if (std::strcmp(go, "-") != 0)
        while (::access(go, F_OK) != 0) ::usleep(200);
    for (long i = 0; i < n; ++i) {
        store.add_int(key, 1);
        store.end_frame();
        for (int tries = 0; tries < 1000 && store.pending_count() > 0 &&
                            store.status() != skv::SqliteStore::Status::memory_only;
             ++tries)
            store.end_frame();
    }
    store.flush();
    for (const std::string& t : store.take_notices()) say("notice: " + t + "\n");
    say("value=" + std::to_string(store.get_int(key, 0)) +
        " status=" + status_name(store.status()) + "\n");
    return 0;
}

int print(const char* db, int argc, char** argv) {
    skv::SqliteStore store(db);
    for (int i = 0; i < argc; ++i) {
        const char* k = argv[i];
        int32_t a = store.get_int(k, INT32_MIN), b = store.get_int(k, INT32_MAX);
        std::string s = store.get_string(k, "\x01"), t = store.get_string(k, "\x02");
        if (a == b)
            say(std::string(k) + "=int:" + std::to_string(a) + "\n");
        else if (s == t)
            say(std::string(k) + "=text:" + s + "\n");
        else
            say(std::string(k) + "=none\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "run") == 0) return run(argv[2], std::atol(argv[3]));
    if (argc >= 3 && std::strcmp(argv[1], "print") == 0) return print(argv[2], argc - 3, argv + 3);
    if (argc >= 7 && std::strcmp(argv[1], "add") == 0)
        return add(argv[2], argv[3], std::atol(argv[4]), argv[5], argv[6]);
    std::fprintf(stderr,
                 "usage: store_crash_child run DB FRAMES | print DB KEY... | "
                 "add DB KEY N HOW GO\n");
    return 2;
}
