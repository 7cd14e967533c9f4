#pragma once
// An SQLite VFS over the default one that fails writes on demand (full disk, I/O errors,
// read-only files). Open a database with vfs name FaultVfs::name to use it.

namespace skv::test {

class FaultVfs {
  public:
    static constexpr const char* name = "skv_fault";

    // Registers the VFS on first use.
    static FaultVfs& instance();

    // After `after` more successful writes, every write (and truncate) fails with `code`.
    void fail_writes(int code, int after = 0);
    // Opens database files read-only from now on, as for a file without write permission.
    void set_read_only(bool on) { read_only_ = on; }
    // Acts as a read-only folder: no file can be made or deleted, files open read-only and the
    // shared-memory index cannot be opened.
    void set_read_only_folder(bool on) { folder_read_only_ = on; }
    // Mapping the shared-memory index fails with `code` and errno `err` (ENOSPC: a full disk).
    void fail_shm(int code, int err) {
        shm_code_ = code;
        shm_errno_ = err;
    }
    // Writes succeed again; files open read-write again.
    void heal();

    bool read_only() const { return read_only_; }
    // Called by the file methods: true when this write must fail.
    bool take_write();
    int code() const { return code_; }
    int failures() const { return failures_; }
    bool folder_read_only() const { return folder_read_only_; }
    int shm_code() const { return shm_code_; }
    int shm_errno() const { return shm_errno_; }
    // Syncs of any file to disk so far.
    int syncs() const { return syncs_; }
    void count_sync() { ++syncs_; }

  private:
    FaultVfs();
    int writes_left_ = -1;  // -1: never fail
    int code_ = 0;
    int failures_ = 0;
    bool read_only_ = false;
    bool folder_read_only_ = false;
    int shm_code_ = 0;
    int shm_errno_ = 0;
    int syncs_ = 0;
};

}  // namespace skv::test
