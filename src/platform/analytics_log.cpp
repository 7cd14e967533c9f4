#include "platform/analytics_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>

#include "common/event_log.hpp"
#include "platform/regular_file.hpp"

namespace skv {

AnalyticsLog::AnalyticsLog(const std::string& dir, std::string run_id, uint64_t max_bytes)
    : path_(dir + "/" + file_name),
      old_path_(dir + "/" + old_file_name),
      run_id_(std::move(run_id)),
      max_bytes_(max_bytes) {}

std::string AnalyticsLog::new_run_id() {
    std::random_device rd;
    uint64_t v = (uint64_t(rd()) << 32) ^ rd();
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

    std::error_code ec;
    uint64_t size = std::filesystem::exists(path_, ec) ? std::filesystem::file_size(path_, ec) : 0;
    if (ec) size = 0;
    if (size > 0 && size + line_.size() > max_bytes_) {
        std::filesystem::rename(path_, old_path_, ec);
        if (ec) {
            if (problem_.empty()) problem_ = path_ + ": cannot rotate: " + ec.message();
            return false;
        }
    }
    std::string why;
    int fd = open_regular(path_, O_WRONLY | O_APPEND | O_CREAT, why);
    std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "ab");
    if (!f) {
        if (fd >= 0) ::close(fd);
        if (problem_.empty()) problem_ = path_ + ": cannot write the analytics log: " + why;
        return false;
    }
    bool ok = std::fwrite(line_.data(), 1, line_.size(), f) == line_.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok && problem_.empty()) problem_ = path_ + ": the analytics log could not be written";
    return ok;
}

}  // namespace skv
