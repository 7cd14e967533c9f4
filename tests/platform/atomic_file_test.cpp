// Files written whole or not at all: a failed write leaves the old file byte for byte, a
// good one leaves the new content and no temporary; pipes named for output stay streamed.

#include "platform/atomic_file.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/file_faults.hpp"

namespace skv {
namespace {

namespace fs = std::filesystem;

using test::slurp;

class AtomicFileTest : public ::testing::Test {
  protected:
    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename());
        std::sort(n.begin(), n.end());
        return n;
    }
    test::TempFolder tmp{"skv_atomic"};
    fs::path dir = tmp.path;
};

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path path = dir / "run.replay";
    const std::string old(300, 'o'), fresh(5000, 'n');
    std::ofstream(path, std::ios::binary) << old;
    ::chmod(path.c_str(), 0640);
    // Each way to write, with writes stopping at 1000 bytes as on a full disk.
    using Write = std::function<bool(std::string&)>;
    const std::pair<const char*, Write> ways[] = {
        {"whole", [&](std::string& e) { return AtomicFile::write(path.string(), fresh, e); }},
        {"open and commit",
         [&](std::string& e) {
             AtomicFile f;
             if (!f.open(path.string(), e, AtomicFile::Special::stream)) return false;
             for (char c : fresh) std::fputc(c, f.get());
             return f.commit(e);
         }},
    };
    for (const auto& way : ways) {
        const char* name = way.first;
        const Write& write = way.second;
        std::string said;
        int code = test::with_write_limit(
            1000,
            [&](std::FILE* err) {
                std::string error;
                if (write(error)) return 0;
                std::fprintf(err, "%s", error.c_str());
                return 1;
            },
            said);
        EXPECT_EQ(code, 1) << name;
        EXPECT_NE(said.find("too large"), std::string::npos) << name << ": " << said;
        EXPECT_TRUE(slurp(path) == old) << name;
        EXPECT_EQ(names(), std::vector<std::string>{"run.replay"}) << name;
    }
    // Without the limit the new content is there, with the old file's mode.
    std::string error;
    ASSERT_TRUE(AtomicFile::write(path.string(), fresh, error)) << error;
    EXPECT_TRUE(slurp(path) == fresh);
    EXPECT_EQ(names(), std::vector<std::string>{"run.replay"});
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(AtomicFileTest, ADiscardedFileLeavesTheOldOneAndALinkStaysALink) {
    const fs::path target = dir / "target.txt", link = dir / "link.txt";
    std::ofstream(target) << "old\n";
    fs::create_symlink(target.filename(), link);
    std::string error;
    {
        AtomicFile f;
        ASSERT_TRUE(f.open(link.string(), error)) << error;
        std::fputs("half", f.get());
    }  // destroyed without a commit
    EXPECT_EQ(slurp(target), "old\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"link.txt", "target.txt"}));
    ASSERT_TRUE(AtomicFile::write(link.string(), "new\n", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(slurp(target), "new\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"link.txt", "target.txt"}));
    // A folder is not replaced; a missing folder is said.
    fs::create_directory(dir / "sub");
    EXPECT_FALSE(AtomicFile::write((dir / "sub").string(), "x", error));
    EXPECT_EQ(error, "it is a folder");
    EXPECT_FALSE(AtomicFile::write((dir / "none" / "x").string(), "x", error));
    EXPECT_EQ(error, std::strerror(ENOENT));
}

TEST_F(AtomicFileTest, APipeIsStreamedOrReplacedAsAsked) {
    const fs::path fifo = dir / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        got = s.str();
    });
    std::string error;
    bool ok = false;
    EXPECT_TRUE(test::returns_in_time(fifo.string(), [&] {
        ok = AtomicFile::write(fifo.string(), "streamed\n", error, AtomicFile::Special::stream);
    }));
    reader.join();
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(got, "streamed\n");
    // /dev/fd/N (as /dev/stdout) of a regular file is written where it is open.
    const fs::path open_file = dir / "open.txt";
    int fd = ::open(open_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(AtomicFile::write("/dev/fd/" + std::to_string(fd), "through the fd\n", error,
                                  AtomicFile::Special::stream))
        << error;
    ::close(fd);
    EXPECT_EQ(slurp(open_file), "through the fd\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"open.txt", "out.fifo"}));
    // A file the game writes by itself takes the pipe's place.
    ASSERT_TRUE(AtomicFile::write(fifo.string(), "regular\n", error)) << error;
    EXPECT_TRUE(fs::is_regular_file(fifo));
    EXPECT_EQ(slurp(fifo), "regular\n");
}

}  // namespace
}  // namespace skv
