#pragma once
// The analytics client's local log: one JSON line per event with the time and the run's id,
// appended to analytics.jsonl in the data directory and rotated at 1 MiB (one old file kept).
// A line is written whole or not at all, and a broken last line is cut off before the next.
// Nothing leaves the machine.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/analytics_sink.hpp"

namespace skv {

class AnalyticsLog final : public AnalyticsSink {
  public:
    static constexpr uint64_t kMaxBytes = 1024 * 1024;
    static constexpr const char* file_name = "analytics.jsonl";
    static constexpr const char* old_file_name = "analytics.jsonl.1";

    AnalyticsLog(const std::string& dir, std::string run_id, uint64_t max_bytes = kMaxBytes);

    // Appends one event; false when the file cannot be written (the first problem is kept).
    bool append(std::string_view name, double real_seconds) override;
    const std::string& problem() const override { return problem_; }
    const std::string& path() const { return path_; }
    // A fresh id for one run of the program: 16 hex digits.
    static std::string new_run_id();

  private:
    // Cuts a last line without its newline off the file open at `fd` of `size` bytes; the
    // size after.
    static uint64_t cut_broken_line(int fd, uint64_t size);

    std::string path_, old_path_, run_id_;
    uint64_t max_bytes_;
    std::string problem_;
    std::string line_;
};

}  // namespace skv
