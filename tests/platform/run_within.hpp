#pragma once
// Runs a piece of a test in a child process that is killed when it takes too long, so that a
// call that waits forever fails the test instead of hanging it.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace skv::test {

// What `work` returned in the child, or nothing when it did not end within `limit`.
inline std::optional<std::string> run_within(std::chrono::milliseconds limit,
                                             const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string out = work();
        for (size_t at = 0; at < out.size();) {
            ssize_t n = ::write(fds[1], out.data() + at, out.size() - at);
            if (n <= 0) break;
            at += size_t(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    bool ended = false;
    auto end = std::chrono::steady_clock::now() + limit;
    while (!ended) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) break;
        char buf[4096];
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0)
            ended = true;
        else
            out.append(buf, size_t(n));
    }
    ::close(fds[0]);
    if (!ended && pid > 0) ::kill(pid, SIGKILL);
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

}  // namespace skv::test
