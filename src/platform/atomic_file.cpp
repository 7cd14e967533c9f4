/*
 * Replaces a file by way of a temporary that takes its name only once the content is on disk.
 * open() settles the real target and creates the temporary, the caller writes through get(), and
 * commit() flushes, syncs, closes and renames in that order. An early exit ends in discard(),
 * which relies on temp_ being empty whenever there is nothing to remove. Streamed files skip the
 * temporary, the sync and the rename.
 */
#include "platform/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace skv {

namespace {

// Without an errno (a buffered write failed earlier) the reason is not known.
std::string reason(int e) {
    return e ? std::strerror(e) : "a write to it failed";
}

std::string folder_of(const std::string& path) {
    // A bare file name has no parent, so "save.dat" gives "." and the folder can still be opened
    // for syncing.
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? std::string(".") : dir;
}

}  // namespace

bool AtomicFile::open(const std::string& path, std::string& error, Special special) {
    // Lets one object be used again: an uncommitted earlier file is dropped first.
    discard();
    path_ = path;
    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0;
    // /dev/stdout and its kind name a file already open: it is written where it is, even when
    // it is a regular file.
    const bool open_already = path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0;
    if (exists && (!S_ISREG(st.st_mode) || (open_already && special == Special::stream))) {
        if (S_ISDIR(st.st_mode)) {
            error = "it is a folder";
            return false;
        }
        if (special == Special::stream) {
            file_ = std::fopen(path.c_str(), "wb");
            if (!file_) {
                error = reason(errno);
                return false;
            }
            streamed_ = true;
            return true;
        }
        // From here a pipe or device counts as absent: its mode is not copied and a link to it is
        // not followed, so the rename replaces the entry itself.
        exists = false;
    }
    // A link is followed: the file it names is replaced, the link stays.
    struct stat link {};
    if (exists && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code ec;
        std::filesystem::path target = std::filesystem::canonical(path, ec);
        if (!ec) path_ = target.string();
    }
    const mode_t mode = exists ? (st.st_mode & 07777) : 0666;
    int fd = -1;
    for (int n = 0; n < 100 && fd < 0; ++n) {
        // Beside the target, because rename cannot cross file systems. O_EXCL refuses a name
        // already in use, and only that error moves on to the next number.
        temp_ = path_ + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = reason(errno);
        temp_.clear();
        return false;
    }
    // The mode given to open() is reduced by the umask; this restores the old file's permissions
    // in full.
    if (exists) (void)::fchmod(fd, mode);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        // Read before close and unlink can change errno.
        error = reason(errno);
        ::close(fd);
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    return true;
}

bool AtomicFile::commit(std::string& error) {
    if (!file_) return true;
    // Cleared so that an error flag left by an earlier write is reported as having no known
    // reason, not with a stale errno.
    errno = 0;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    int e = errno;
    if (ok && !streamed_ && ::fsync(::fileno(file_)) != 0) {
        ok = false;
        e = errno;
    }
    // Closes even after a failure, but keeps the errno of the first one.
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        e = errno;
    }
    file_ = nullptr;
    if (streamed_) {
        streamed_ = false;
        if (!ok) error = reason(e);
        return ok;
    }
    if (ok && std::rename(temp_.c_str(), path_.c_str()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        error = reason(e);
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    // The temporary no longer exists under this name, so the destructor must not try to unlink it.
    temp_.clear();
    // The rename lasts once the folder is synced; a folder that cannot be synced loses nothing.
    int dir = ::open(folder_of(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    streamed_ = false;
}

bool AtomicFile::write(const std::string& path, std::string_view bytes, std::string& error,
                       Special special) {
    AtomicFile f;
    if (!f.open(path, error, special)) return false;
    // Empty content skips fwrite and still commits, leaving an empty file.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) {
        error = reason(errno);
        f.discard();
        return false;
    }
    return f.commit(error);
}

}  // namespace skv
