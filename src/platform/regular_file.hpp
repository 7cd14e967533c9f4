#pragma once
// Opening the game's own files only when they are regular files, without waiting on a FIFO.

#include <string>

namespace skv {

// What a file that is not a regular file is, in words ("a FIFO", "a folder", ...); empty when
// `path` is a regular file or does not exist.
std::string not_regular(const std::string& path);

// open(2) of `path` with `flags` (O_CLOEXEC and O_NOCTTY added), refused unless it is a
// regular file. Never waits: a FIFO opens without blocking and is closed again. Returns the
// descriptor, or -1 with `why` set ("is a FIFO, not a regular file", or the system's error).
int open_regular(const std::string& path, int flags, std::string& why);

}  // namespace skv
