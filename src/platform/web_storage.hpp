#pragma once
// The browser's lasting storage: a folder of the in-memory file system kept in IndexedDB.

#include <string>

namespace skv {

class WebStorage {
  public:
    // Mounts IndexedDB at `dir` and starts reading what it kept there; copies the folder out
    // whenever the page is hidden or left. ready() says when the files are in place.
    static void mount(const std::string& dir);
    // True once mount()'s files are in place (or IndexedDB failed and the folder is empty:
    // failed() then says so).
    static bool ready();
    static bool failed();
    // Copies the folder out to IndexedDB (after the one running, when one is).
    static void sync();
};

}  // namespace skv
