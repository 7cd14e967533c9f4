#pragma once
// Files written whole or not at all: a temporary beside the file, synced and renamed over it.

#include <cstdio>
#include <string>
#include <string_view>

namespace skv {

class AtomicFile {
  public:
    // What to do with a path that names a pipe, a device or another file that is not a
    // regular one, or a file under /dev or /proc (/dev/stdout): write to it as it is (a file
    // named on the command line), or replace it.
    enum class Special { stream, replace };

    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile() { discard(); }

    // Opens a temporary beside `path` (or `path` itself when it is streamed); false with the
    // reason in `error`.
    bool open(const std::string& path, std::string& error, Special special = Special::replace);
    std::FILE* get() const { return file_; }
    bool streamed() const { return streamed_; }
    // Flushes and syncs the temporary, renames it over the path and syncs the folder. False
    // with the reason when anything failed: the temporary is removed and the file at the path
    // stays as it was. True when none was open.
    bool commit(std::string& error);
    // Closes and removes the temporary; the file at the path stays as it was.
    void discard();

    // Writes `bytes` as the whole file at `path`; false with the reason.
    static bool write(const std::string& path, std::string_view bytes, std::string& error,
                      Special special = Special::replace);

  private:
    std::FILE* file_ = nullptr;
    std::string path_, temp_;
    bool streamed_ = false;
};

}  // namespace skv
