/*
 * Wraps SQLite's default VFS in a second one that fails chosen operations on command. SQLite calls
 * the x_ functions; those that can fail consult the FaultVfs singleton, which holds the switches
 * and counters, and then return an error or forward to the default VFS. A file opened through
 * x_open carries the default VFS's own file object behind it, and real() leads from one to the
 * other. FaultVfs::instance() has to run before a database is opened under this VFS name, because
 * its constructor does the registering.
 */
#include "platform/fault_vfs.hpp"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace skv::test {

namespace {

// SQLite sees only base, which must stay the first member so that a sqlite3_file pointer can be
// cast to File.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // lives right after this struct
};

// A null name asks SQLite for its default VFS. The wrapper is registered as non-default, so this
// lookup does not return it and forwarding cannot recurse.
sqlite3_vfs* real_vfs() {
    return sqlite3_vfs_find(nullptr);
}
sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int x_close(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int x_read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return real(f)->pMethods->xRead(real(f), p, n, off);
}
int x_write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    // A refused write never reaches the real file. take_write() also uses up one of the allowed
    // writes, so it must be called exactly once per operation.
    if (FaultVfs::instance().take_write()) return FaultVfs::instance().code();
    return real(f)->pMethods->xWrite(real(f), p, n, off);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (FaultVfs::instance().take_write()) return FaultVfs::instance().code();
    return real(f)->pMethods->xTruncate(real(f), size);
}
int x_sync(sqlite3_file* f, int flags) {
    // Counted before the call, so a sync that fails counts too.
    FaultVfs::instance().count_sync();
    return real(f)->pMethods->xSync(real(f), flags);
}
int x_file_size(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int x_lock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int x_unlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int x_check_reserved(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int x_file_control(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int x_sector_size(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int x_device_chars(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int x_shm_map(sqlite3_file* f, int pg, int sz, int ext, void volatile** pp) {
    FaultVfs& vfs = FaultVfs::instance();
    // The folder switch is tested first and so wins over a code set by fail_shm(). errno is set by
    // hand because no system call has failed here.
    if (vfs.folder_read_only()) {
        errno = EACCES;
        return SQLITE_CANTOPEN;
    }
    if (vfs.shm_code()) {
        errno = vfs.shm_errno();
        return vfs.shm_code();
    }
    return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, pp);
}
int x_shm_lock(sqlite3_file* f, int off, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), off, n, flags);
}
void x_shm_barrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int x_shm_unmap(sqlite3_file* f, int del) {
    return real(f)->pMethods->xShmUnmap(real(f), del);
}

// Version 2 methods only: no memory-mapped reads, so every write goes through x_write.
const sqlite3_io_methods io_methods = {
    2,
    x_close,
    x_read,
    x_write,
    x_truncate,
    x_sync,
    x_file_size,
    x_lock,
    x_unlock,
    x_check_reserved,
    x_file_control,
    x_sector_size,
    x_device_chars,
    x_shm_map,
    x_shm_lock,
    x_shm_barrier,
    x_shm_unmap,
    nullptr,
    nullptr,
};

int x_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
    auto* file = reinterpret_cast<File*>(f);
    // SQLite allocates szOsFile bytes per file, which the constructor sizes for both objects, so
    // x_close has no extra memory to free.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    if (FaultVfs::instance().folder_read_only() && (flags & SQLITE_OPEN_READWRITE)) {
        // A null name means a temporary file that would have to be created, so it fails like a
        // missing one. A file that exists goes on and is opened read-only.
        if (!name || ::access(name, F_OK) != 0) {
            // Null methods tell SQLite that there is no open file here to close.
            file->base.pMethods = nullptr;
            errno = EACCES;
            return SQLITE_CANTOPEN;
        }
        // CREATE is valid only together with READWRITE, so both go. With READWRITE cleared, the
        // read_only() test below no longer matches.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    // Limited to the main database: journals and the WAL still open for writing.
    if (FaultVfs::instance().read_only() && (flags & SQLITE_OPEN_MAIN_DB) &&
        (flags & SQLITE_OPEN_READWRITE)) {
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = real_vfs()->xOpen(real_vfs(), name, file->real, flags, out_flags);
    file->base.pMethods = rc == SQLITE_OK ? &io_methods : nullptr;
    return rc;
}

int x_delete(sqlite3_vfs*, const char* name, int sync) {
    if (FaultVfs::instance().folder_read_only()) {
        errno = EACCES;
        return SQLITE_IOERR_DELETE;
    }
    return real_vfs()->xDelete(real_vfs(), name, sync);
}
int x_access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real_vfs()->xAccess(real_vfs(), name, flags, out);
}
int x_full_pathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return real_vfs()->xFullPathname(real_vfs(), name, n, out);
}
void* x_dl_open(sqlite3_vfs*, const char* name) {
    return real_vfs()->xDlOpen(real_vfs(), name);
}
void x_dl_error(sqlite3_vfs*, int n, char* msg) {
    real_vfs()->xDlError(real_vfs(), n, msg);
}
void (*x_dl_sym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return real_vfs()->xDlSym(real_vfs(), h, sym);
}
void x_dl_close(sqlite3_vfs*, void* h) {
    real_vfs()->xDlClose(real_vfs(), h);
}
int x_randomness(sqlite3_vfs*, int n, char* out) {
    return real_vfs()->xRandomness(real_vfs(), n, out);
}
int x_sleep(sqlite3_vfs*, int us) {
    return real_vfs()->xSleep(real_vfs(), us);
}
int x_current_time(sqlite3_vfs*, double* t) {
    return real_vfs()->xCurrentTime(real_vfs(), t);
}
int x_last_error(sqlite3_vfs*, int n, char* out) {
    return real_vfs()->xGetLastError(real_vfs(), n, out);
}
int x_current_time64(sqlite3_vfs*, sqlite3_int64* t) {
    return real_vfs()->xCurrentTimeInt64(real_vfs(), t);
}

}  // namespace

FaultVfs::FaultVfs() {
    // SQLite keeps the pointer it is given, so the structure needs static storage.
    static sqlite3_vfs vfs;
    std::memset(&vfs, 0, sizeof vfs);
    // Version 2 brings in xCurrentTimeInt64; the system-call methods of version 3 stay null.
    vfs.iVersion = 2;
    vfs.szOsFile = int(sizeof(File)) + real_vfs()->szOsFile;
    vfs.mxPathname = real_vfs()->mxPathname;
    vfs.zName = name;
    vfs.xOpen = x_open;
    vfs.xDelete = x_delete;
    vfs.xAccess = x_access;
    vfs.xFullPathname = x_full_pathname;
    vfs.xDlOpen = x_dl_open;
    vfs.xDlError = x_dl_error;
    vfs.xDlSym = x_dl_sym;
    vfs.xDlClose = x_dl_close;
    vfs.xRandomness = x_randomness;
    vfs.xSleep = x_sleep;
    vfs.xCurrentTime = x_current_time;
    vfs.xGetLastError = x_last_error;
    vfs.xCurrentTimeInt64 = x_current_time64;
    sqlite3_vfs_register(&vfs, 0);
}

FaultVfs& FaultVfs::instance() {
    static FaultVfs vfs;
    return vfs;
}

void FaultVfs::fail_writes(int code, int after) {
    code_ = code;
    writes_left_ = after;
}

// Resets the switches but not the failure and sync counters, which run on for the life of the
// process. A database that was opened read-only stays so until it is opened again.
void FaultVfs::heal() {
    writes_left_ = -1;
    read_only_ = false;
    folder_read_only_ = false;
    shm_code_ = 0;
    shm_errno_ = 0;
}

// After fail_writes(code, 2) two writes pass while the count goes 2, 1, 0; the third finds 0 and
// fails. The count then stays at 0, so failing goes on until heal() or another fail_writes().
bool FaultVfs::take_write() {
    if (writes_left_ < 0) return false;
    if (writes_left_ > 0) {
        --writes_left_;
        return false;
    }
    ++failures_;
    return true;
}

}  // namespace skv::test
