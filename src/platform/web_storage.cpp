/*
 * Forwards each call to a C-linkage function implemented in JavaScript, turning its int flags into
 * bools; no state is kept on this side.
 */
#include "platform/web_storage.hpp"

// In web_storage.js.
extern "C" {
void skv_storage_mount(const char* dir);
int skv_storage_ready();
int skv_storage_failed();
void skv_storage_sync();
}

namespace skv {

void WebStorage::mount(const std::string& dir) {
    skv_storage_mount(dir.c_str());
}

bool WebStorage::ready() {
    return skv_storage_ready() != 0;
}

bool WebStorage::failed() {
    return skv_storage_failed() != 0;
}

void WebStorage::sync() {
    skv_storage_sync();
}

}  // namespace skv
