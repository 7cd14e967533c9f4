/*
 * Opens a path only if it is a regular file, asking once by path, before an open could disturb a
 * device, and again on the descriptor, because the path may name something else by then.
 */
#include "platform/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace skv {

namespace {

std::string kind_of(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a special file";
}

}  // namespace

std::string not_regular(const std::string& path) {
    struct stat st {};
    // A missing file counts as no objection, so open() can create it under O_CREAT or report the
    // error itself.
    if (::stat(path.c_str(), &st) != 0) return {};
    return kind_of(st.st_mode);
}

int open_regular(const std::string& path, int flags, std::string& why) {
    if (std::string kind = not_regular(path); !kind.empty()) {
        why = "is " + kind + ", not a regular file";
        return -1;
    }
    // With O_NONBLOCK a FIFO opened for reading returns at once, and one opened for writing
    // without a reader fails with ENXIO.
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        why = errno == ENXIO ? "is a FIFO, not a regular file" : std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "is " + kind_of(st.st_mode) + ", not a regular file";
        ::close(fd);
        return -1;
    }
    // Reads and writes of a regular file never wait anyway; the flag goes for clarity.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace skv
