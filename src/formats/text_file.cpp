/*
 * Reads a file in 64 KiB chunks into a string and turns a failure into a one-line message that
 * begins with the path. `out` is emptied on entry and again when a read fails midway, so the
 * caller gets the whole file or nothing. `error` is left alone on success.
 */
#include "formats/text_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace skv {

bool TextFile::read(const std::string& path, size_t max_bytes, std::string& out,
                    std::string& error) {
    out.clear();
    try {
        std::error_code ec;
        auto st = std::filesystem::status(path, ec);
        if (ec || !std::filesystem::exists(st)) {
            error = path + ": no such file";
            return false;
        }
        // Pipes and devices are read too, up to the limit; a folder is not a file.
        if (std::filesystem::is_directory(st)) {
            error = path + ": is a folder, not a file";
            return false;
        }
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) {
            error = path + ": cannot open the file: " + std::strerror(errno);
            return false;
        }
        char buf[65536];
        bool too_big = false, bad = false;
        for (;;) {
            size_t n = std::fread(buf, 1, sizeof buf, f);
            if (n > 0) {
                // Tested before the append, so `out` never grows past the limit and a file of
                // exactly `max_bytes` still passes.
                if (out.size() + n > max_bytes) {
                    too_big = true;
                    break;
                }
                out.append(buf, n);
            }
            // A short count means either the end or a read error, and only `ferror` tells them
            // apart. A file of exactly 65536 bytes takes a second read, which returns 0.
            if (n < sizeof buf) {
                bad = std::ferror(f) != 0;
                break;
            }
        }
        std::fclose(f);
        if (too_big) {
            error = path + ": the file is larger than " + std::to_string(max_bytes) + " bytes";
            out.clear();
            return false;
        }
        if (bad) {
            error = path + ": cannot read the file";
            out.clear();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        error = path + ": cannot read the file: " + e.what();
        out.clear();
        return false;
    }
}

}  // namespace skv
