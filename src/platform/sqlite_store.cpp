/*
 * Keeps integer and text values in memory and saves them to one table of an SQLite file. Opening
 * takes the folder's lock, checks the file, loads its rows and picks a status; trouble becomes a
 * notice and the game goes on in memory. Setters touch only memory and queue the entry in dirty_,
 * which end_frame(), flush() or the destructor writes as one transaction. reopen_ marks the cases
 * where a file that could not be opened for writing is tried again. dirty_ holds iterators into
 * values_, so inserts must not invalidate them and a queued entry must not be erased.
 */
#include "platform/sqlite_store.hpp"

#include "platform/regular_file.hpp"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

namespace skv {

namespace {

constexpr int32_t kApplicationId = 0x536b7631;  // "Skv1"
// Files with a higher number are loaded but not written. A lower number in a file that is not
// empty counts as damage in check_and_load(), so raising this needs a branch there for the older
// layout.
constexpr int kSchemaVersion = 1;
constexpr const char* kTable = "saved_values";
// Kept byte for byte: the opening check compares the stored schema with this text.
constexpr const char* kCreateTable =
    "CREATE TABLE saved_values ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'text')), "
    "int_value INTEGER CHECK (kind <> 'int' OR (typeof(int_value) = 'integer' AND "
    "int_value BETWEEN -2147483648 AND 2147483647)), "
    "text_value TEXT CHECK (kind <> 'text' OR typeof(text_value) = 'text')"
    ") WITHOUT ROWID";
// Replaces the whole row, so a key that changes from int to text keeps no stale int_value;
// write_merged() binds null to the column it does not use.
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO saved_values (key, kind, int_value, text_value) "
    "VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kSelect = "SELECT kind, int_value FROM saved_values WHERE key = ?1";
constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

// The low byte of an extended code is its primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff = 11,
// which is SQLITE_CORRUPT.
bool is_damage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A statement that finalizes itself.
class Stmt {
  public:
    // A failed prepare is kept in rc_ and comes back from step(), so a caller's loop needs just
    // one check at its end. s_ is then null, which sqlite3_finalize accepts.
    Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    int prepared() const { return rc_; }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return rc_ == SQLITE_OK ? sqlite3_step(s_) : rc_; }
    sqlite3_stmt* get() const { return s_; }
    // The length is asked for after the text, since fetching the text may convert the value and
    // change its size. Taking that length keeps embedded zero bytes; an SQL NULL becomes an empty
    // string.
    std::string text(int col) const {
        const unsigned char* p = sqlite3_column_text(s_, col);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               size_t(sqlite3_column_bytes(s_, col)))
                 : std::string();
    }

  private:
    sqlite3_stmt* s_ = nullptr;
    int rc_;
};

// Reads a single integer row (a pragma).
int read_int(sqlite3* db, const char* sql, int64_t& out) {
    Stmt st(db, sql);
    int rc = st.step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    out = sqlite3_column_int64(st.get(), 0);
    return SQLITE_OK;
}

bool exists(const std::string& p) {
    return ::access(p.c_str(), F_OK) == 0;
}

// The folder of a file's path.
std::string folder_of(const std::string& path) {
    // "a/b.db" gives "a", "b.db" gives "." and "/b.db" gives "/".
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Counters stop at the limits instead of wrapping: 2147483647 + 5 stays 2147483647.
int32_t saturated(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// rename() that never replaces an existing file.
int rename_noreplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // ENOSYS means the kernel lacks the call and EINVAL that the file system lacks the flag; only
    // these two fall through to the plain rename. Any other error, EEXIST included, is returned as
    // an errno value, with 0 for success.
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    if (exists(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A path as the path part of an SQLite file: URI (every byte but a few safe ones escaped).
std::string uri_path(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        // An unescaped '?', '#' or '%' would end the path or change its meaning in a URI. A space,
        // 0x20, becomes "%20" from its two hex digits. The unsigned loop variable keeps bytes
        // above 127 valid for isalnum and as table indexes.
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Local time to the second, so two calls can give the same text; move_aside() adds a number when
// they do.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

SqliteStore::SqliteStore(std::string path) : SqliteStore(std::move(path), Options{}) {}

SqliteStore::SqliteStore(std::string path, Options options)
    : path_(std::move(path)), options_(std::move(options)) {
    // Room for 64 changed keys before mark_dirty() has to allocate.
    dirty_.reserve(64);
    open();
}

// A last attempt is made however many retry frames are left, and synced fully. The database closes
// before the lock's descriptor does, because closing that releases the lock and another game could
// then start on a file still being checkpointed.
SqliteStore::~SqliteStore() {
    if (!db_ && reopen_) reopen_for_writing();
    if (db_) commit(true);
    close_db();
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

int32_t SqliteStore::get_int(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // A text value under this key yields the fallback; nothing is converted between the kinds.
    if (auto* v = std::get_if<int32_t>(&it->second.value)) return *v;
    return fallback;
}

void SqliteStore::set_int(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // No known file value yet, so a counter's first commit adds the whole of `value` to
        // whatever the file holds.
        it = values_.emplace(std::string(key), Entry{value, false, std::nullopt}).first;
    } else {
        auto* v = std::get_if<int32_t>(&it->second.value);
        // Setting the same value again queues nothing, so callers may set every frame without
        // causing writes.
        if (v && *v == value) return;
        it->second.value = value;
    }
    mark_dirty(it);
}

std::string SqliteStore::get_string(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second.value)) return *v;
    return std::string(fallback);
}

void SqliteStore::set_string(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it =
            values_.emplace(std::string(key), Entry{std::string(value), false, std::nullopt}).first;
    } else if (auto* v = std::get_if<std::string>(&it->second.value)) {
        if (*v == value) return;
        v->assign(value);
    } else {
        // An int turned into text keeps its old `known` until the next commit clears it.
        it->second.value = std::string(value);
    }
    mark_dirty(it);
}

// The flag keeps an entry in dirty_ at most once: a key set five times in a frame is written once,
// with its last value. commit() clears the flag and the list together.
void SqliteStore::mark_dirty(Map::iterator it) {
    if (it->second.dirty) return;
    it->second.dirty = true;
    dirty_.push_back(it);
}

// Does not wait for the retry countdown. A commit that writes here syncs fully and clears
// unsynced_; when nothing was pending it returns true at once and the checkpoint does the syncing.
void SqliteStore::flush() {
    if (!db_ && reopen_) reopen_for_writing();
    if (!db_ || !commit(true) || !unsynced_) return;
    sync_now();
}

// Nothing is pending, but earlier frames' commits are not yet synced: a checkpoint syncs them.
bool SqliteStore::sync_now() {
    // PASSIVE does not wait for other connections. On failure unsynced_ stays set, so a later call
    // tries again.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) !=
        SQLITE_OK)
        return false;
    unsynced_ = false;
    return true;
}

// Called once a frame, and does at most one attempt at opening or writing. With a retry interval
// of 3, a failure is followed by three calls that only count down, and the fourth tries again.
void SqliteStore::end_frame() {
    if (!db_) {
        if (!reopen_) return;
        if (frames_to_retry_ > 0) {
            --frames_to_retry_;
            return;
        }
        // A successful reopen zeroes the countdown, so the waiting changes are committed in this
        // same call.
        if (!reopen_for_writing()) return;
    }
    // Nothing to write, so a requested sync is met by a checkpoint, or at once if all commits are
    // already synced.
    if (dirty_.empty() && schema_ready_) {
        if (sync_requested_ && (!unsynced_ || sync_now())) sync_requested_ = false;
        return;
    }
    if (frames_to_retry_ > 0) {
        --frames_to_retry_;
        return;
    }
    // The request survives a failed commit and is honoured by the one that succeeds.
    if (commit(sync_requested_)) sync_requested_ = false;
}

// Writes all queued entries or none. Returns true when nothing is left unwritten, which without a
// connection means an empty queue. An empty queue still goes on while the table has yet to be
// created.
bool SqliteStore::commit(bool sync) {
    if (!db_) return dirty_.empty();
    if (dirty_.empty() && schema_ready_) return true;
    // SQLite refuses to change this setting inside a transaction, so it is raised before BEGIN and
    // lowered after COMMIT or ROLLBACK.
    if (sync) sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);

    // IMMEDIATE takes the write lock now, so no other writer can change a counter between
    // write_merged()'s read and its write.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !schema_ready_) {
        char pragmas[96];
        // The table and both identifying numbers go into one transaction with the first values. An
        // interrupted creation leaves an empty file, which the next check accepts as new.
        std::snprintf(pragmas, sizeof pragmas,
                      "PRAGMA application_id = %d; PRAGMA user_version = %d", kApplicationId,
                      kSchemaVersion);
        rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, pragmas, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && !upsert_) rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr);
    // Merged values wait here and reach the entries only after COMMIT; a rollback leaves memory
    // and the queue as they were.
    std::vector<std::variant<int32_t, std::string>> written(dirty_.size());
    for (size_t i = 0; rc == SQLITE_OK && i < dirty_.size(); ++i)
        rc = write_merged(dirty_[i]->first, dirty_[i]->second, written[i]);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    // Fetched before ROLLBACK, which would replace the connection's error message.
    std::string error = rc == SQLITE_OK ? std::string() : db_error(rc);
    // Some errors, such as a full disk, may have ended the transaction already; autocommit is off
    // only while one is still open.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (sync) sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);

    if (rc != SQLITE_OK) {
        if (!schema_ready_) {
            // These may refer to a table whose creation was just rolled back, so the next attempt
            // prepares them anew.
            sqlite3_finalize(upsert_);
            sqlite3_finalize(select_);
            upsert_ = select_ = nullptr;
        }
        frames_to_retry_ = options_.retry_interval_frames;
        // Only the first failure in a row posts a notice; the retries after it stay quiet.
        if (status_ != Status::write_failing) {
            status_ = Status::write_failing;
            post("Saving to " + path_ + " failed: " + in_words(rc) + " (" + error +
                 "). Progress is kept in memory and saving is retried.");
        }
        return false;
    }
    schema_ready_ = true;
    unsynced_ = !sync;
    for (size_t i = 0; i < dirty_.size(); ++i) {
        Entry& e = dirty_[i]->second;
        // A counter may jump here, since it now includes what others added to the file. `known`
        // becomes the base for the next difference.
        e.value = std::move(written[i]);
        auto* v = std::get_if<int32_t>(&e.value);
        e.known = v ? std::optional<int32_t>(*v) : std::nullopt;
        e.dirty = false;
    }
    dirty_.clear();
    ++commits_;
    frames_to_retry_ = 0;
    if (status_ == Status::write_failing) {
        status_ = Status::ok;
        post("Saving to " + path_ + " works again; all progress is saved.");
    }
    return true;
}

bool SqliteStore::is_counter(std::string_view key) const {
    return std::find(options_.counters.begin(), options_.counters.end(), key) !=
           options_.counters.end();
}

// Writes one changed key inside the open transaction, merged with what the file holds now: a
// counter takes the file's value plus this store's change since it last knew the file's value;
// any other key is set. `written` is what the file then holds.
int SqliteStore::write_merged(const std::string& key, const Entry& entry,
                              std::variant<int32_t, std::string>& written) {
    // This is the value written unless the counter branch below replaces it.
    written = entry.value;
    const auto* mine = std::get_if<int32_t>(&entry.value);
    if (mine && is_counter(key)) {
        if (!select_) {
            if (int rc = sqlite3_prepare_v2(db_, kSelect, -1, &select_, nullptr)) return rc;
        }
        // SQLITE_STATIC means SQLite keeps the pointer without copying, so the key and the text
        // bound below must stay unchanged until the step is done. Both outlive this call.
        sqlite3_bind_text(select_, 1, key.data(), int(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(select_);
        int64_t now = 0;  // a key the file does not hold reads 0, as add_int reads it
        bool text = false;
        if (rc == SQLITE_ROW) {
            const unsigned char* kind = sqlite3_column_text(select_, 0);
            if (kind && std::strcmp(reinterpret_cast<const char*>(kind), "int") == 0 &&
                sqlite3_column_type(select_, 1) == SQLITE_INTEGER)
                now = sqlite3_column_int64(select_, 1);
            else
                text = true;  // another kind: this store's value replaces it
        }
        // Ends the read before the row is rewritten, and on the error path too, so the statement
        // can be used again.
        sqlite3_reset(select_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
        // With 10 last known, 13 in memory and 15 now in the file, the result is 15 + 13 - 10 =
        // 18, so both sides' gains count. The sum is taken in 64 bits and then clamped.
        if (!text) written = saturated(now + int64_t(*mine) - entry.known.value_or(0));
    }
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (auto* v = std::get_if<int32_t>(&written)) {
        // The kind has to match the filled column, or the table's CHECK rejects the row.
        sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 3, *v);
        sqlite3_bind_null(upsert_, 4);
    } else {
        const std::string& s = std::get<std::string>(written);
        sqlite3_bind_text(upsert_, 2, "text", 4, SQLITE_STATIC);
        sqlite3_bind_null(upsert_, 3);
        sqlite3_bind_text(upsert_, 4, s.data(), int(s.size()), SQLITE_STATIC);
    }
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    // An insert yields no row, so SQLITE_DONE is its success and becomes the 0 that commit()'s
    // loop expects.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Hands each message out once; notice_ still holds the latest one afterwards.
std::vector<std::string> SqliteStore::take_notices() {
    std::vector<std::string> out;
    out.swap(unread_);
    return out;
}

void SqliteStore::post(std::string message) {
    notice_ = message;
    unread_.push_back(std::move(message));
}

// sqlite3_errmsg describes the latest call on the connection, so this must run before any other
// call on it. With no connection, the general text for `rc` is used.
std::string SqliteStore::db_error(int rc) const {
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return msg + " (SQLite code " + std::to_string(rc) + ")";
}

void SqliteStore::close_db() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(select_);
    upsert_ = select_ = nullptr;
    // The _v2 form accepts a statement that is still alive, as in try_open()'s journal branch, and
    // frees the connection once that statement is finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    // The flag describes the open connection's file and is earned again by the next check or
    // commit.
    schema_ready_ = false;
}

void SqliteStore::open() {
    Values loaded;
    std::string reason;
    if (options_.lock_folder) {
        Lock lock = take_lock(reason);
        // Lock::none, for a folder that offers no lock, goes on to open normally. reopen_ stays
        // false in this branch, so nothing later tries to write.
        if (lock == Lock::busy || lock == Lock::refused) {
            // Another game saves here: read what it has saved, write nothing, retry nothing.
            std::string read_reason;
            bool read = try_read_only(loaded, read_reason) == OpenResult::ok;
            take_loaded(loaded);
            status_ = Status::memory_only;
            post(reason + "; this game plays without saving. " +
                 (read ? "The saved progress is loaded and this run's progress"
                       : "This run's progress") +
                 " is kept in memory only.");
            return;
        }
    }
    // Has to come before the open, since SQLite needs to write the side files as well.
    fix_companions();
    OpenResult r = try_open(loaded, reason);
    if (r == OpenResult::damaged) {
        std::string error;
        // If the damaged file or its journals cannot be moved, no fresh file is created in their
        // place and reopen_ stays false.
        if (!move_aside(error)) {
            status_ = Status::memory_only;
            post("Saved progress " + path_ + " is damaged (" + reason +
                 ") and could not be moved aside (" + error +
                 "). It is left untouched; progress is kept in memory only this run.");
            return;
        }
        post("Saved progress " + path_ + " is damaged (" + reason + "). It was moved to " +
             moved_to_ + " and the game starts with fresh progress.");
        loaded.clear();
        r = try_open(loaded, reason);
    }
    // The path or a side file is not a regular file, which waiting will not change, so there is no
    // retry.
    if (r == OpenResult::refused) {
        status_ = Status::memory_only;
        post("Cannot open saved progress " + path_ + ": " + reason +
             ". It is left untouched; progress is kept in memory only this run.");
        return;
    }
    if (r == OpenResult::failed) {
        // Not even readable for writing: read what can be read without writing anything.
        std::string read_reason;
        // A separate reason, so the notice below still says why writing failed.
        if (try_read_only(loaded, read_reason) == OpenResult::ok) r = OpenResult::unwritable;
    }
    take_loaded(loaded);
    if (!skipped_.empty()) {
        std::string keys;
        // Names at most five keys: seven skipped values list five, then "...".
        for (size_t i = 0; i < skipped_.size() && i < 5; ++i)
            keys += (i ? ", '" : "'") + skipped_[i] + "'";
        if (skipped_.size() > 5) keys += ", ...";
        post("Saved progress " + path_ + ": " + std::to_string(skipped_.size()) +
             (skipped_.size() == 1 ? " value" : " values") + " could not be read (" + keys +
             ") and " + (skipped_.size() == 1 ? "was" : "were") +
             " skipped; everything else is loaded.");
    }
    // try_open() has closed the connection by now and reopen_ is false, so later commits write
    // nothing to this file.
    if (layout_ != Layout::ours) {
        status_ = Status::read_only;
        post("Saved progress " + path_ + " " + layout_what_ +
             ". It is loaded and left untouched; progress of this run is not saved.");
        return;
    }
    // status_ is left alone: creating the table may have failed inside try_open(), and commit()
    // has then set it and posted a notice.
    if (r == OpenResult::ok) return;
    status_ = r == OpenResult::unwritable ? Status::write_failing : Status::memory_only;
    // From here end_frame() counts down and retries, while flush() and the destructor try at once.
    reopen_ = true;
    frames_to_retry_ = options_.retry_interval_frames;
    post(std::string(r == OpenResult::unwritable
                         ? "Saved progress " + path_ + " is loaded, but it cannot be written: "
                         : "Cannot open saved progress " + path_ + ": ") +
         reason + ". Progress is kept in memory and saving is retried.");
}

// Takes the folder's lock. `reason` tells a busy or refused lock in words.
SqliteStore::Lock SqliteStore::take_lock(std::string& reason) {
    const std::string dir = folder_of(path_);
    const std::string lock = dir + "/" + std::string(lock_name);
    std::string why;
    int fd = open_regular(lock, O_RDWR | O_CREAT, why);
    // flock also works on a read-only descriptor, so a lock file owned by someone else can still
    // be used. errno here is the one left by the first open_regular().
    if (fd < 0 && errno == EACCES) fd = open_regular(lock, O_RDONLY, why);
    // Something other than a regular file at the lock's path refuses saving; any other failure to
    // open it just means playing without a lock.
    if (fd < 0 && !not_regular(lock).empty()) {
        reason = "The lock file " + lock + " " + why;
        return Lock::refused;
    }
    if (fd < 0) return Lock::none;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may overwrite errno.
        int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK) return Lock::none;
        reason = "Another Skarvello is using " + dir;
        return Lock::busy;
    }
    // The lock lasts as long as this descriptor, so it stays open until the destructor; the system
    // drops it if the process dies.
    lock_fd_ = fd;
    return Lock::held;
}

// False, with the reason, when the file or one of its journal files exists but is not a
// regular file (SQLite would wait on a FIFO forever).
bool SqliteStore::regular_files(std::string& reason) const {
    for (const char* suffix : {"", "-wal", "-journal", "-shm"}) {
        std::string p = path_ + suffix;
        std::string kind = not_regular(p);
        if (kind.empty()) continue;
        reason = (*suffix ? p + " is " : "it is ") + kind + ", not a regular file";
        return false;
    }
    return true;
}

// Leaves db_ open only when it returns ok and layout_ is ours; the other results close it. `into`
// may be filled for `unwritable` too, and for a layout that is not ours, so callers must look at
// layout_ as well.
SqliteStore::OpenResult SqliteStore::try_open(Values& into, std::string& reason) {
    if (!regular_files(reason)) return OpenResult::refused;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags,
                             options_.vfs.empty() ? nullptr : options_.vfs.c_str());
    // SQLite normally hands back a connection even when opening fails, so the message is read
    // first and the connection closed after.
    if (rc != SQLITE_OK) {
        reason = in_words(rc) + " (" + db_error(rc) + ")";
        close_db();
        return is_damage(rc) ? OpenResult::damaged : OpenResult::failed;
    }
    // Codes may now carry extra high bits, which is why comparisons elsewhere mask them with 0xff.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.busy_timeout_ms);
    // A file that may be damaged is not written, not even by the checkpoint at closing.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    OpenResult r = check_and_load(into, reason);
    if (r != OpenResult::ok || layout_ != Layout::ours) {
        close_db();
        return r;
    }
    // SQLite quietly opens a write-protected file read-only despite the flags, so this has to be
    // asked. The values are loaded already.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        close_db();
        return OpenResult::unwritable;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // Only a file that passed every check is changed. WAL with synchronous NORMAL survives a
    // killed process at any moment; flush() and closing sync fully.
    {
        Stmt wal(db_, ("PRAGMA journal_mode = " + options_.journal_mode).c_str());
        rc = wal.step();
        if (rc != SQLITE_ROW) {
            reason = in_words(rc) + " (" + db_error(rc) + ")";
            close_db();
            return OpenResult::unwritable;
        }
    }
    sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    // Trims a journal that has grown past 1 MiB back to that size.
    sqlite3_exec(db_, "PRAGMA journal_size_limit = 1048576", nullptr, nullptr, nullptr);
    // Creates the table in a new file at once, which shows early whether it can be written. A
    // failure still returns ok: the connection stays and end_frame() retries, as schema_ready_ is
    // false.
    if (!schema_ready_) commit(false);
    return OpenResult::ok;
}

// Reads the file without writing anything: first read-only through the journal, then as an
// unchanging file (which needs no -shm file, for a full disk or a read-only folder).
SqliteStore::OpenResult SqliteStore::try_read_only(Values& into, std::string& reason) {
    if (!regular_files(reason)) return OpenResult::refused;
    OpenResult r = OpenResult::failed;
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        std::string uri = "file:" + uri_path(path_) + query;
        int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 options_.vfs.empty() ? nullptr : options_.vfs.c_str());
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, options_.busy_timeout_ms);
            // A fresh map for each attempt, swapped in only on success, so a failed attempt adds
            // nothing to `into`.
            Values values;
            r = check_and_load(values, reason);
            if (r == OpenResult::ok) into.swap(values);
        } else {
            reason = db_error(rc);
        }
        // Closed after success too, so commit() never meets a read-only connection.
        close_db();
        if (r == OpenResult::ok) return r;
    }
    return r;
}

// Takes the values read from the file. Values changed in memory since (while the file could
// not be written) stay, and are written at the next commit.
void SqliteStore::take_loaded(Values& loaded) {
    for (auto& [key, value] : loaded) {
        auto* v = std::get_if<int32_t>(&value);
        // Taken before the value is moved out below.
        std::optional<int32_t> known = v ? std::optional<int32_t>(*v) : std::nullopt;
        auto it = values_.find(key);
        // A queued entry keeps its value and its old `known`. For a counter raised to 4 while the
        // file was out of reach, with no known value, a file holding 20 becomes 24 at the next
        // commit.
        if (it == values_.end()) {
            values_.emplace(key, Entry{std::move(value), false, known});
        } else if (!it->second.dirty) {
            it->second.value = std::move(value);
            it->second.known = known;
        }
    }
    loaded.clear();
}

// Tries to open the file for writing again; true when it is open.
bool SqliteStore::reopen_for_writing() {
    // Set first, so each early return below already has its waiting time.
    frames_to_retry_ = options_.retry_interval_frames;
    // The first attempt may have found no usable lock, so it is tried again before the file is
    // touched.
    if (options_.lock_folder && lock_fd_ < 0) {
        std::string reason;
        if (Lock lock = take_lock(reason); lock == Lock::busy || lock == Lock::refused)
            return false;
    }
    fix_companions();
    Values loaded;
    std::string reason;
    std::vector<std::string> skipped;
    // The check clears skipped_, so the list from the first load is put aside and restored
    // afterwards.
    skipped.swap(skipped_);
    OpenResult r = try_open(loaded, reason);
    skipped_.swap(skipped);
    if (r != OpenResult::ok || layout_ != Layout::ours) {
        close_db();
        // Back to the state of a store that is still retrying; otherwise the failed attempt's
        // finding would stay behind.
        layout_ = Layout::ours;
        return false;
    }
    take_loaded(loaded);
    reopen_ = false;
    frames_to_retry_ = 0;
    if (dirty_.empty() && schema_ready_) {
        status_ = Status::ok;
        post("Saving to " + path_ + " works again; all progress is saved.");
    } else {
        status_ = Status::write_failing;  // the next commit tells that saving works again
    }
    return true;
}

// A save that was read-only can leave -wal and -shm files without write permission behind;
// once the file itself may be written again, they get its permissions back.
void SqliteStore::fix_companions() const {
    struct stat db_st {};
    // When the database itself is not writable by its owner, the side files are left as they are.
    if (::stat(path_.c_str(), &db_st) != 0 || !S_ISREG(db_st.st_mode) || !(db_st.st_mode & S_IWUSR))
        return;
    // lstat looks at the entry itself, so a symbolic link is passed over. The mode is the
    // database's without its execute bits: 0755 & 0666 = 0644.
    for (const char* c : {"-wal", "-shm"}) {
        std::string p = path_ + c;
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR))
            continue;
        ::chmod(p.c_str(), db_st.st_mode & 0666);
    }
}

// Judges the open connection in order: page integrity, identity numbers, schema, rows. It only
// reads. A wholly empty file returns ok with schema_ready_ still false, which tells commit() to
// create the table. Its statements are finalized on return, before callers close the connection.
SqliteStore::OpenResult SqliteStore::check_and_load(Values& into, std::string& reason) {
    // An SQLite error: damage when the file cannot be read as a database, else a failure.
    auto fail = [&](int rc) {
        reason = db_error(rc);
        if ((rc & 0xff) == SQLITE_NOTADB) reason = "it is not an SQLite database: " + reason;
        if ((rc & 0xff) == SQLITE_CORRUPT) reason = "its pages are corrupt: " + reason;
        if (!is_damage(rc)) reason = in_words(rc) + " (" + reason + ")";
        return is_damage(rc) ? OpenResult::damaged : OpenResult::failed;
    };
    auto damaged = [&](std::string what) {
        reason = std::move(what);
        return OpenResult::damaged;
    };
    // Results of an earlier attempt must not colour this one.
    layout_ = Layout::ours;
    layout_what_.clear();
    skipped_.clear();

    {
        // Rows that break the table's checks are findings of their own; they are skipped below.
        Stmt check(db_, "PRAGMA quick_check");
        int rc;
        std::string findings;
        while ((rc = check.step()) == SQLITE_ROW) {
            std::string text = check.text(0);
            if (text == "ok") continue;
            size_t begin = 0;
            // One row can hold several lines. "a\nb" gives "a", then "b" with begin = 4, past the
            // size of 3, which ends the loop. A trailing newline just adds an empty line, skipped
            // below.
            while (begin <= text.size()) {
                size_t end = text.find('\n', begin);
                if (end == std::string::npos) end = text.size();
                std::string line = text.substr(begin, end - begin);
                begin = end + 1;
                // Lines starting with "***" are headings, not findings.
                if (line.empty() || line.rfind("***", 0) == 0) continue;
                if (line.rfind("CHECK constraint failed in saved_values", 0) == 0 ||
                    line.rfind("NULL value in saved_values.", 0) == 0)
                    continue;
                findings += (findings.empty() ? "" : "; ") + line;
            }
        }
        if (rc != SQLITE_DONE) return fail(rc);
        if (!findings.empty()) return damaged("the integrity check failed: " + findings);
    }

    int64_t app_id = 0, version = 0;
    if (int rc = read_int(db_, "PRAGMA application_id", app_id)) return fail(rc);
    if (int rc = read_int(db_, "PRAGMA user_version", version)) return fail(rc);

    Stmt schema(db_, "SELECT type, name, sql FROM sqlite_master");
    int rc;
    int objects = 0;
    bool has_table = false, table_ok = false;
    std::string stranger;
    while ((rc = schema.step()) == SQLITE_ROW) {
        ++objects;
        std::string type = schema.text(0), name = schema.text(1);
        if (type == "table" && name == kTable) {
            has_table = true;
            // SQLite stores the CREATE text as it was given, so any edit to the table shows up as
            // a difference.
            table_ok = schema.text(2) == kCreateTable;
            if (!table_ok && stranger.empty()) stranger = "a changed table of values";
        } else if (type == "trigger" && stranger.empty()) {
            // Other tables, indexes and views do not change what a write does; a trigger may.
            stranger = "trigger '" + name + "'";
        }
    }
    if (rc != SQLITE_DONE) return fail(rc);
    if (objects == 0 && app_id == 0 && version == 0) return OpenResult::ok;  // a new, empty file

    char buf[160];
    // Reported as damage, so open() moves the other program's file aside under a new name and does
    // not overwrite it.
    if (app_id != kApplicationId) {
        std::snprintf(buf, sizeof buf,
                      "it is a database of another program (application id 0x%llx, expected 0x%x)",
                      static_cast<unsigned long long>(app_id), unsigned(kApplicationId));
        return damaged(buf);
    }
    // Tested before the table is looked at, because a newer version may have changed or dropped it
    // without being damaged.
    if (version > kSchemaVersion) {
        layout_ = Layout::newer;
        layout_what_ = "was made by a newer version of the game (version " +
                       std::to_string(version) + ", this one knows " +
                       std::to_string(kSchemaVersion) + ")";
    } else if (version != kSchemaVersion) {
        std::snprintf(buf, sizeof buf, "unknown schema version %lld, expected %d",
                      static_cast<long long>(version), kSchemaVersion);
        return damaged(buf);
    } else if (!has_table) {
        return damaged("the table of values is missing");
    } else if (!stranger.empty()) {
        layout_ = Layout::unknown;
        layout_what_ = "holds a layout this game does not know (" + stranger + ")";
    }
    // Reached without a table only for a newer version; there is nothing to load.
    if (!has_table) return OpenResult::ok;

    Stmt rows(db_, "SELECT key, kind, int_value, text_value FROM saved_values");
    if (rows.prepared() != SQLITE_OK) {
        if (layout_ != Layout::ours) return OpenResult::ok;  // columns of another layout
        return fail(rows.prepared());
    }
    while ((rc = rows.step()) == SQLITE_ROW) {
        std::string key = rows.text(0);
        std::string kind = rows.text(1);
        sqlite3_stmt* s = rows.get();
        // A row counts only when its stored types match its kind. An int of 3000000000 exceeds
        // INT32_MAX and falls through to skipped_, as does a key that is not text.
        if (sqlite3_column_type(s, 0) == SQLITE_TEXT) {
            if (kind == "int" && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
                int64_t v = sqlite3_column_int64(s, 2);
                if (v >= INT32_MIN && v <= INT32_MAX) {
                    into.insert_or_assign(std::move(key), int32_t(v));
                    continue;
                }
            } else if (kind == "text" && sqlite3_column_type(s, 3) == SQLITE_TEXT) {
                into.insert_or_assign(std::move(key), rows.text(3));
                continue;
            }
        }
        // The key is still intact here, since both branches that move it continue with the next
        // row.
        skipped_.push_back(std::move(key));
    }
    if (rc != SQLITE_DONE) {
        // All rows or none: a load that broke off hands over no partial values.
        into.clear();
        return fail(rc);
    }
    schema_ready_ = layout_ == Layout::ours;
    return OpenResult::ok;
}

// The order matters, with the most telling cause first. A full disk can surface as a general I/O
// error, so the system's errno is consulted before the broader SQLite codes.
std::string SqliteStore::in_words(int rc) const {
    int primary = rc & 0xff;
    int sys = db_ ? sqlite3_system_errno(db_) : 0;
    if (primary == SQLITE_FULL || sys == ENOSPC) return "the disk is full";
    if (sys == EDQUOT) return "the disk quota is used up";
    if (sys == EROFS) return "the disk is mounted read-only";
    if (rc == SQLITE_READONLY) return "the file is read-only";
    if (primary == SQLITE_READONLY || sys == EACCES || sys == EPERM) {
        // Permission errors look alike for the file and its folder; when the file itself is
        // writable, or does not exist, the folder is named.
        if (exists(path_) && ::access(path_.c_str(), W_OK) != 0) return "the file is read-only";
        return "the folder is read-only";
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return "another program is using the file";
    if (sys == EISDIR) return "the path is a folder, not a file";
    if (primary == SQLITE_CANTOPEN) return "the file cannot be opened";
    if (primary == SQLITE_IOERR) return "the disk reported an error";
    return "the file cannot be written";
}

// Expects the connection to be closed. The database moves first, then its journals; false means
// that something is still at the old name, and open() then starts no fresh file.
bool SqliteStore::move_aside(std::string& error) {
    std::string base = path_ + ".damaged-" + timestamp();
    std::string target;
    for (int n = 1; n < 1000; ++n) {
        // The first candidate has no number; later ones run from "-2" to "-999".
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = exists(candidate);
        // A leftover journal beside the new name would be taken for the moved file's own, so such
        // a name is passed over too.
        for (const char* c : kCompanions) taken = taken || exists(candidate + c);
        if (taken) continue;
        int err = rename_noreplace(path_, candidate);
        // The name was taken after the check above, so the next number is tried.
        if (err == EEXIST) continue;
        if (err != 0) {
            error = "renaming it to " + candidate + ": " + std::strerror(err);
            return false;
        }
        target = candidate;
        break;
    }
    if (target.empty()) {
        error = "no free name beside " + base;
        return false;
    }
    moved_to_ = target;
    // The journal files belong to the damaged file; a fresh file must not pick them up.
    for (const char* c : kCompanions) {
        std::string from = path_ + c;
        if (!exists(from)) continue;
        if (int err = rename_noreplace(from, target + c)) {
            error = "moved it to " + target + ", but renaming " + from +
                    " failed: " + std::strerror(err);
            return false;
        }
    }
    return true;
}

}  // namespace skv
