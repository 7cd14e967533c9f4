// A small program that drives a SqliteStore for the store tests in other processes.
//   store_crash_child run DB FRAMES   write frame after frame (FRAMES 0: until killed), printing
//                                     each completed frame's number on stdout
//   store_crash_child print DB KEY... print "KEY=int:V", "KEY=text:V" or "KEY=none" per key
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
    std::fprintf(stderr, "usage: store_crash_child run DB FRAMES | print DB KEY...\n");
    return 2;
}
