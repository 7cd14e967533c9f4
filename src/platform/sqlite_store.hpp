#pragma once
// The saved store on an SQLite file.
//
// Every value is held in memory and every read is served from there. The writes of a frame
// reach the file at end_frame() in one transaction; flush() commits at once and syncs to disk.
// A key holds one value: an integer or a string. Writing the other kind replaces it, and a
// read of the kind the key does not hold returns that read's default. Writing the value a key
// already holds changes nothing.
//
// Opening: every readable value is loaded. A file that cannot be opened for writing (full disk,
// read-only file, folder or mount) is read read-only, the game plays on from memory and opening
// for writing is retried every few frames and at each flush; once it works, every value changed
// since is written. Rows that break the table's checks are skipped and extra tables ignored. A
// file of a newer version of the game (or with a layout it does not know) is left untouched and
// played read-only. Only a file that cannot be read at all (not a database, corrupt pages,
// another program's database) is renamed to "<file>.damaged-<timestamp>" (with its -wal and
// -journal companions) and the store starts empty. A failed commit keeps the values in memory,
// leaves the file as it was and is retried on later frames. Every problem is told in notices(),
// in words.
//
// Two games on one folder: the store holds an OS lock on "skarvello.lock" beside the file for
// as long as it is open (the kernel drops it when the process ends, however it ends). A second
// store on a folder that a running game holds loads what it can read, never writes, and says
// so. Should two stores write one file all the same (the lock cannot be made, or is turned
// off), a commit applies this store's changes per key to what the file holds at that moment:
// only the keys this store changed are written, and a counter (a key of Options::counters)
// is written as the file's current value plus this store's change since it last knew the
// file's value. The counter keys are named by the caller rather than by the game's code
// calling add_int: the game changes counters by read-then-write through set_int as well
// (a purchase takes the price off the cash), and every such write is a change to merge.
// After a commit the store holds the file's merged values of the keys it wrote.
//
// Only regular files are opened: a FIFO, a folder or a device in place of the file, its
// journal files or the lock is refused with a notice, and the game plays from memory.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/saved_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace skv {

// The store's journal: WAL, or a rollback journal in the browser, which gives no shared
// memory for WAL.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kSqliteJournal = "DELETE";
#else
inline constexpr const char* kSqliteJournal = "WAL";
#endif

class SqliteStore : public SavedStore {
  public:
    static constexpr std::string_view file_name = "skarvello.db";
    static constexpr std::string_view lock_name = "skarvello.lock";

    enum class Status {
        ok,             // the file holds every value written before the last end_frame()
        write_failing,  // the last commit failed; values are kept in memory and retried
        memory_only,    // no usable file this run; values live in memory only
        read_only,      // a file of a newer version: read, left untouched, never written
    };

    struct Options {
        std::string vfs;                 // SQLite VFS name; empty: the default
        int retry_interval_frames = 30;  // frames between retries after a failed commit or open
        int busy_timeout_ms = 200;       // wait for a lock held by another process
        // Integer keys whose writes are merged as changes with what the file holds.
        std::vector<std::string> counters;
        bool lock_folder = true;  // hold skarvello.lock in the file's folder while open
        std::string journal_mode = kSqliteJournal;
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
    void sync_frame() override { sync_requested_ = true; }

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
    // Commits that reached the file so far (the browser copies the file out after each).
    uint64_t commits() const { return commits_; }

  private:
    struct Entry {
        std::variant<int32_t, std::string> value;
        bool dirty = false;
        // The integer the file held for the key when this store last read or wrote it.
        std::optional<int32_t> known;
    };
    using Map = std::map<std::string, Entry, std::less<>>;

    // ok: read and open for writing; unwritable: read, but not open for writing; failed: not
    // read; damaged: not readable as a save of this game.
    // refused: a file that is not a regular file stands in the way.
    enum class OpenResult { ok, unwritable, damaged, failed, refused };
    // held: this store holds the lock; busy: another game does; refused: the lock is not a
    // regular file; none: no lock could be made (a read-only folder), writing goes unlocked.
    enum class Lock { held, busy, refused, none };
    enum class Layout { ours, newer, unknown };
    using Values = std::map<std::string, std::variant<int32_t, std::string>, std::less<>>;

    void open();
    Lock take_lock(std::string& reason);
    bool regular_files(std::string& reason) const;
    bool is_counter(std::string_view key) const;
    int write_merged(const std::string& key, const Entry& entry,
                     std::variant<int32_t, std::string>& written);
    OpenResult try_open(Values& into, std::string& reason);
    OpenResult try_read_only(Values& into, std::string& reason);
    OpenResult check_and_load(Values& into, std::string& reason);
    void take_loaded(Values& loaded);
    bool reopen_for_writing();
    bool sync_now();
    void fix_companions() const;
    bool move_aside(std::string& error);
    void close_db();
    void mark_dirty(Map::iterator it);
    void post(std::string message);
    std::string db_error(int rc) const;
    std::string in_words(int rc) const;

    std::string path_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    int lock_fd_ = -1;
    uint64_t commits_ = 0;
    bool schema_ready_ = false;
    bool unsynced_ = false;        // commits made since the last sync to disk
    bool sync_requested_ = false;  // the next commit syncs
    bool reopen_ = false;          // opening for writing failed and is retried
    Layout layout_ = Layout::ours;
    std::string layout_what_;           // what is not ours in the file's layout
    std::vector<std::string> skipped_;  // keys of rows that could not be read
    Status status_ = Status::ok;
    Map values_;
    std::vector<Map::iterator> dirty_;
    int frames_to_retry_ = 0;
    std::string moved_to_;
    std::string notice_;
    std::vector<std::string> unread_;
};

}  // namespace skv
