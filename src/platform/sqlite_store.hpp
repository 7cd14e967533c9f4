#pragma once
// The saved store on an SQLite file.
//
// Every value is held in memory and every read is served from there. The writes of a frame
// reach the file at end_frame() in one transaction; flush() commits at once and syncs to disk.
// A key holds one value: an integer or a string. Writing the other kind replaces it, and a
// read of the kind the key does not hold returns that read's default. Writing the value a key
// already holds changes nothing.
//
// Opening: a file that is not a database, has corrupt pages, fails the quick check or holds
// another schema is renamed to "<file>.damaged-<timestamp>" (with its -wal and -journal
// companions) and the store starts empty; the reason is in notices(). A failed commit (full
// disk, I/O error, read-only file, busy lock) keeps the values in memory, leaves the file as
// it was and is retried on later frames.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/saved_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace skv {

class SqliteStore : public SavedStore {
  public:
    static constexpr std::string_view file_name = "skarvello.db";

    enum class Status {
        ok,             // the file holds every value written before the last end_frame()
        write_failing,  // the last commit failed; values are kept in memory and retried
        memory_only,    // no usable file this run; values live in memory only
    };

    struct Options {
        std::string vfs;                 // SQLite VFS name; empty: the default
        int retry_interval_frames = 30;  // frames between retries after a failed commit
        int busy_timeout_ms = 200;       // wait for a lock held by another process
    };

    explicit SqliteStore(std::string path);
    SqliteStore(std::string path, Options options);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t get_int(std::string_view key, int32_t fallback) const override;
    void set_int(std::string_view key, int32_t value) override;
    std::string get_string(std::string_view key, std::string_view fallback) const override;
    void set_string(std::string_view key, std::string_view value) override;
    void flush() override;
    void end_frame() override;

    // Commits the pending writes now; true when nothing is left pending.
    bool commit(bool sync = false);

    Status status() const { return status_; }
    const std::string& path() const { return path_; }
    // Where a damaged file was moved at opening; empty when none was.
    const std::string& moved_aside_to() const { return moved_to_; }
    // The latest message for the player (damaged file, failed or restored saving); empty: none.
    const std::string& notice() const { return notice_; }
    // Messages not yet taken, oldest first.
    std::vector<std::string> take_notices();
    size_t pending_count() const { return dirty_.size(); }

  private:
    struct Entry {
        std::variant<int32_t, std::string> value;
        bool dirty = false;
    };
    using Map = std::map<std::string, Entry, std::less<>>;

    enum class OpenResult { ok, damaged, failed };

    void open();
    OpenResult try_open(std::string& reason);
    OpenResult check_and_load(std::string& reason);
    bool move_aside(std::string& error);
    void close_db();
    bool ensure_schema();
    void mark_dirty(Map::iterator it);
    void post(std::string message);
    void commit_failed(int rc, const char* what);
    std::string db_error(int rc) const;

    std::string path_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool schema_ready_ = false;
    bool unsynced_ = false;  // commits made since the last sync to disk
    Status status_ = Status::ok;
    Map values_;
    std::vector<Map::iterator> dirty_;
    int frames_to_retry_ = 0;
    std::string moved_to_;
    std::string notice_;
    std::vector<std::string> unread_;
};

}  // namespace skv
