// The files the game writes whole (window.toml, pictures, sound): on a full disk the old file
// stays byte for byte and no temporary is left; files it opens by itself are read only when
// they are regular, so a FIFO in their place holds nothing up.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/analytics_log.hpp"
#include "platform/png_writer.hpp"
#include "platform/wav_writer.hpp"
#include "platform/window_state.hpp"
#include "support/file_faults.hpp"

namespace skv {
namespace {

namespace fs = std::filesystem;

using test::slurp;

class WholeFiles : public ::testing::Test {
  protected:
    size_t count() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
        return n;
    }
    test::TempFolder tmp{"skv_whole"};
    fs::path dir = tmp.path;
};

// Writes the file at the path; false with the message.
using Writer = std::function<bool(const std::string& path, std::string& error)>;

struct WriterCase {
    const char* name;
    Writer write;
};

const WriterCase kWriters[] = {
    {"window.toml",
     [](const std::string& path, std::string& error) {
         WindowState s;
         s.width = 1024;
         s.height = 768;
         return s.save(path, error);
     }},
    {"picture.png",
     [](const std::string& path, std::string& error) {
         std::vector<uint8_t> rgba(64 * 64 * 4);
         for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7919 % 251);
         return PngWriter::write(path, 64, 64, rgba, error);
     }},
    {"sound.wav",
     [](const std::string& path, std::string& error) {
         WavWriter w;
         if (!w.open(path, 48000)) {
             error = w.error();
             return false;
         }
         std::vector<float> samples(2000, 0.25f);
         w.write(samples.data(), 1000);
         if (w.close()) return true;
         error = w.error();
         return false;
     }},
};

TEST_F(WholeFiles, AFullDiskLeavesTheOldFileAndNoTemporary) {
    for (const WriterCase& c : kWriters) {
        const fs::path path = dir / c.name;
        const std::string old = std::string("the old ") + c.name + " of a run before\n";
        std::ofstream(path, std::ios::binary) << old;
        std::string said;
        int code = test::with_write_limit(
            16,
            [&](std::FILE* err) {
                std::string error;
                if (c.write(path.string(), error)) return 0;
                std::fprintf(err, "%s", error.c_str());
                return 1;
            },
            said);
        EXPECT_EQ(code, 1) << c.name;
        EXPECT_NE(said.find("too large"), std::string::npos) << c.name << ": " << said;
        EXPECT_EQ(slurp(path), old) << c.name;
        EXPECT_EQ(count(), 1u) << c.name;
        // With room the new file replaces it whole.
        std::string error;
        ASSERT_TRUE(c.write(path.string(), error)) << c.name << ": " << error;
        EXPECT_NE(slurp(path), old) << c.name;
        EXPECT_GT(fs::file_size(path), 16u) << c.name;
        EXPECT_EQ(count(), 1u) << c.name;
        fs::remove(path);
    }
}

TEST_F(WholeFiles, AFifoInPlaceOfAFileTheGameOpensIsRefusedByName) {
    const fs::path fifo = dir / "placed.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // window.toml: refused, the state left alone.
    WindowState s;
    s.width = 300;
    std::string message;
    bool loaded = true;
    EXPECT_TRUE(test::returns_in_time(
        fifo.string(), [&] { loaded = WindowState::load(fifo.string(), s, message); }));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(message, fifo.string() + ": expected a regular file; it is not read");
    EXPECT_EQ(s.width, 300);
    // analytics.jsonl: no line, and the problem named.
    const fs::path log_fifo = dir / AnalyticsLog::file_name;
    ASSERT_EQ(::mkfifo(log_fifo.c_str(), 0600), 0);
    AnalyticsLog log(dir.string(), "run");
    bool appended = true;
    EXPECT_TRUE(test::returns_in_time(log_fifo.string(),
                                      [&] { appended = log.append("game_started", 1); }));
    EXPECT_FALSE(appended);
    EXPECT_EQ(log.problem(),
              log_fifo.string() + ": expected a regular file; the analytics log is not written");
    // The same with a reader at the other end: still not written.
    int reader = ::open(log_fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    AnalyticsLog read_log(dir.string(), "run");
    EXPECT_TRUE(test::returns_in_time(log_fifo.string(),
                                      [&] { appended = read_log.append("game_started", 1); }));
    EXPECT_FALSE(appended);
    char b[64];
    EXPECT_LE(::read(reader, b, sizeof b), 0);
    ::close(reader);
}

}  // namespace
}  // namespace skv
