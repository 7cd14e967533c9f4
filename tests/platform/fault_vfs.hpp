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
    // Writes succeed again; files open read-write again.
    void heal();

    bool read_only() const { return read_only_; }
    // Called by the file methods: true when this write must fail.
    bool take_write();
    int code() const { return code_; }
    int failures() const { return failures_; }

  private:
    FaultVfs();
    int writes_left_ = -1;  // -1: never fail
    int code_ = 0;
    int failures_ = 0;
    bool read_only_ = false;
};

}  // namespace skv::test
