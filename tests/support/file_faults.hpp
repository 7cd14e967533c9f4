#pragma once
// Faults for file tests: a write limit in a child process (as on a full disk) and a watchdog
// that frees a call blocked on a FIFO; a fresh folder and a file's bytes.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace skv::test {

// A file's whole content; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path;
};

// Runs `body` in a child process whose writes to regular files stop at `max_bytes` (writes
// past it fail with EFBIG). `body` gets the child's standard error, a pipe read back into
// `said`; its result is the child's exit code, returned here (-1 when it did not exit).
inline int with_write_limit(long max_bytes, const std::function<int(std::FILE* err)>& body,
                            std::string& said) {
    said.clear();
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], 2);
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, 1);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{rlim_t(max_bytes), rlim_t(max_bytes)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
        std::FILE* err = ::fdopen(fds[1], "w");
        int code = body(err);
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(fds[1]);
    char b[4096];
    for (ssize_t n; (n = ::read(fds[0], b, sizeof b)) > 0;) said.append(b, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Calls `call`; when it has not returned after `seconds`, opens the FIFO at `fifo` at both
// ends so that an open or read blocked on it goes on. True when `call` returned in time.
inline bool returns_in_time(const std::string& fifo, const std::function<void()>& call,
                            double seconds = 5) {
    ::signal(SIGPIPE, SIG_IGN);  // a writer freed by the watchdog writes to a closed pipe
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::atomic<bool> freed{false};
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        if (cv.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return done; })) return;
        freed = true;
        // A writer frees a blocked reader, a reader a blocked writer; both then see the end.
        int r = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (w >= 0) ::close(w);
        if (r >= 0) ::close(r);
    });
    call();
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_one();
    watchdog.join();
    return !freed;
}

}  // namespace skv::test
