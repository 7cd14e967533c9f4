/*
 * Writes events to a log file that is opened and closed again for every line, so no descriptor is
 * held between events. append() builds the line first, then opens the file, repairs a broken tail,
 * rotates if the line would not fit, and writes. The repair comes before the size check because
 * the size it returns serves both for that check and for undoing a partial write.
 */
#include "platform/analytics_log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

#include "common/event_log.hpp"

namespace skv {

AnalyticsLog::AnalyticsLog(const std::string& dir, std::string run_id, uint64_t max_bytes)
    : path_(dir + "/" + file_name),
      old_path_(dir + "/" + old_file_name),
      run_id_(std::move(run_id)),
      max_bytes_(max_bytes) {}

std::string AnalyticsLog::new_run_id() {
    std::random_device rd;
    uint64_t v = (uint64_t(rd()) << 32) ^ rd();
    // Sixteen digits and the closing zero; the padding in the format keeps small values at full
    // length.
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

bool AnalyticsLog::append(std::string_view name, double real_seconds) {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    line_ = "{\"time\":\"";
    line_ += stamp;
    line_ += "\",\"run\":";
    append_json_text(line_, run_id_);
    line_ += ",\"name\":";
    append_json_text(line_, name);
    char secs[48];
    std::snprintf(secs, sizeof secs, ",\"real_seconds\":%.3f}\n", real_seconds);
    line_ += secs;

    auto problem = [this](const std::string& what) {
        // Later failures still return false but do not replace the first text.
        if (problem_.empty()) problem_ = path_ + ": " + what;
        return false;
    };
    // Without blocking: a pipe or a device in the file's place is refused, not waited on.
    int fd = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return problem("cannot write the analytics log: " + std::string(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return problem("expected a regular file; the analytics log is not written");
    }
    uint64_t size = cut_broken_line(fd, uint64_t(st.st_size));
    // An empty file takes a line of any length, otherwise an oversized line would rotate without
    // end. With a limit of 1048576, a file of 1048500 bytes and a line of 100 rotates.
    if (size > 0 && size + line_.size() > max_bytes_) {
        ::close(fd);
        std::error_code ec;
        // Replaces the older log if there is one, which is how only one is kept.
        std::filesystem::rename(path_, old_path_, ec);
        if (ec) return problem("cannot rotate: " + ec.message());
        fd = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0)
            return problem("cannot write the analytics log: " + std::string(std::strerror(errno)));
        size = 0;
    }
    // The line in one write: whole, or cut back off the file.
    ssize_t n = ::write(fd, line_.data(), line_.size());
    // Saved at once, since ftruncate and close may overwrite errno before the message is made.
    const int e = errno;
    bool ok = n == ssize_t(line_.size());
    // Size is the length before this write, so a half-written line disappears.
    if (!ok && n > 0) (void)::ftruncate(fd, off_t(size));
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        return problem("the analytics log could not be written" +
                       (n < 0 ? ": " + std::string(std::strerror(e)) : std::string()));
    return true;
}

uint64_t AnalyticsLog::cut_broken_line(int fd, uint64_t size) {
    char last = '\n';
    // The read needs the file open for reading too, hence O_RDWR. If it fails, last keeps its
    // newline and the file is left alone.
    if (size == 0 || ::pread(fd, &last, 1, off_t(size - 1)) != 1 || last == '\n') return size;
    // A line cut short by a full disk or a crash: the log goes back to its last whole line.
    char buf[4096];
    uint64_t end = size;
    // Searches backwards in blocks for the last newline. With 5000 bytes and that newline at
    // offset 4899, the block starts at 904, i stops at 3996 and 4900 bytes are kept.
    while (end > 0) {
        const uint64_t from = end > sizeof buf ? end - sizeof buf : 0;
        ssize_t n = ::pread(fd, buf, size_t(end - from), off_t(from));
        if (n != ssize_t(end - from)) return size;
        for (ssize_t i = n; i > 0; --i)
            if (buf[i - 1] == '\n') {
                const uint64_t keep = from + uint64_t(i);
                return ::ftruncate(fd, off_t(keep)) == 0 ? keep : size;
            }
        end = from;
    }
    // No newline anywhere: the whole content is one broken line.
    return ::ftruncate(fd, 0) == 0 ? 0 : size;
}

}  // namespace skv
