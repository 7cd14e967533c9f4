/*
 * Runs Xvfb as a child process, learns its display number through a pipe and points DISPLAY at it.
 * Starting first stops the object's earlier server, so an object owns one child at most; stopping
 * reaps that child and restores the environment. DISPLAY belongs to the whole process, so servers
 * with overlapping lives must be stopped in reverse order, or a later stop brings back the display
 * of a server already gone.
 */
#include "platform/xvfb_server.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace skv {

namespace {

// Returns the first executable match in PATH order, or an empty string. Empty PATH entries are
// skipped, so the working directory is not searched through them.
std::string find_in_path(const char* name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        std::string full = dir + "/" + name;
        if (access(full.c_str(), X_OK) == 0) return full;
    }
    return {};
}

}  // namespace

XvfbServer::~XvfbServer() {
    stop();
}

bool XvfbServer::installed() {
    return !find_in_path("Xvfb").empty();
}

bool XvfbServer::start(std::string& error, int width, int height) {
    stop();
    std::string exe = find_in_path("Xvfb");
    if (exe.empty()) {
        error = "Xvfb is not installed (package xvfb)";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // The child must inherit only the write end, whose number it gets after -displayfd; the read
    // end closes on exec.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::string fd = std::to_string(fds[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {exe,    "-displayfd", fd,    "-screen", "0",
                                     screen, "-nolisten",  "tcp", "-noreset"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns its error code, so the message below uses rc and not errno.
    int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // With our copy of the write end left open, a server that dies early would never give end of
    // file, and the loop below would wait out its full time.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        error = std::string("cannot start Xvfb: ") + std::strerror(rc);
        return false;
    }
    // Set before the wait so that stop() can end the child if no number arrives.
    pid_ = pid;

    // The server writes its display number once it accepts connections.
    std::string number;
    // Only quiet polls count: 200 of them at 100 ms make 20 seconds. The number may come in
    // pieces, so reading goes on to the newline.
    for (int waited = 0; waited < 20000;) {
        pollfd p{fds[0], POLLIN, 0};
        int r = poll(&p, 1, 100);
        if (r > 0) {
            char buf[32];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, size_t(n));
            if (number.find('\n') != std::string::npos) break;
        } else if (r == 0) {
            waited += 100;
        } else if (errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        error = "Xvfb did not report a display";
        stop();
        return false;
    }
    const char* old = std::getenv("DISPLAY");
    // Tells an unset DISPLAY from an empty one, so that stop() can restore either.
    had_display_ = old != nullptr;
    old_display_ = old ? old : "";
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
}

void XvfbServer::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Allows about a second, 50 tries of 20 ms, for a clean exit; waitpid also reaps the
        // child.
        for (int i = 0; i < 50; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            usleep(20000);
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    // A filled display_ means start() changed DISPLAY; clearing it makes a second stop() harmless
    // to later changes.
    if (!display_.empty()) {
        if (had_display_)
            setenv("DISPLAY", old_display_.c_str(), 1);
        else
            unsetenv("DISPLAY");
        display_.clear();
    }
}

bool XvfbServer::ensure_display(std::string& why) {
    const char* d = std::getenv("DISPLAY");
    if (d && *d) return true;
    static std::unique_ptr<XvfbServer> server;  // lives for the whole process
    if (server) return true;
    if (!installed()) {
        why = "Xvfb is not installed";
        return false;
    }
    // Held locally until it has started, so a failure leaves the static empty and a later call can
    // try again.
    auto s = std::make_unique<XvfbServer>();
    if (!s->start(why)) return false;
    server = std::move(s);
    return true;
}

}  // namespace skv
