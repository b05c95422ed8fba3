// SQLite-backed preference store; the durability and recovery rules are in the header.
#include "engine/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace ew {
namespace {

// "EMBW": marks the file as ours, so a foreign database is never taken for an empty store.
constexpr int kApplicationId = 0x454D4257;
// Written as user_version when the file is created. TryOpen classes a non-fresh file with any
// other number as damaged, so raising this without a migration step makes existing files start
// over as empty preferences.
constexpr int kSchemaVersion = 1;

// Kind codes in the file. They are part of the file format: never renumber.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindText = 2;

// A prepared statement that finalises itself.
class Statement {
public:
    // A failed prepare leaves stmt_ null, which sqlite3_finalize accepts, so the destructor needs
    // no check. Callers test prepareResult() before stepping.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff gives 11, SQLITE_CORRUPT. Other codes, such as SQLITE_BUSY, say nothing about the
// content, so the file stays where it is.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// First column of the first row of `sql` as an integer.
int QueryInt(sqlite3* db, const char* sql, long long& out) {
    Statement s(db, sql);
    if (s.prepareResult() != SQLITE_OK) return s.prepareResult();
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(s.get(), 0);
        return SQLITE_OK;
    }
    // A query without rows counts as success and leaves out as the caller set it.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnBytes(sqlite3_stmt* stmt, int col) {
    // The blob is fetched before its size, so the size belongs to that same representation.
    // Copying by length keeps embedded zero bytes, and an empty blob comes back as a null pointer,
    // hence the test below.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, col));
    int size = sqlite3_column_bytes(stmt, col);
    return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

bool HasSqliteHeader(const std::filesystem::path& p) {
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return true;  // unreadable: let SQLite report why
    char head[16] = {};
    std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // A file shorter than the header fails on the count alone: 10 bytes give n = 10, not 16.
    return n == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    // For example, 07:08:09 on 5 March 2024 gives 20240305-070809, which holds no character that
    // is awkward in a file name.
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

// Appends to the full name instead of replacing the extension, since SQLite names its companions
// that way: prefs.db has prefs.db-wal.
std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
    return std::filesystem::path(p.string() + suffix);
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file) {
    return Open(file, Options{});
}

// Always gives a store, even when the file is unusable; openResult_ tells the cases apart. At most
// two attempts are made, the second only once a damaged file is out of the way. In the memory-only
// case db_ stays null, which is what makes later writes stop at the cache.
std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file,
                                                                   Options options) {
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, options));
    std::string error;
    bool created = false;
    OpenStatus status = store->TryOpen(error, created);
    if (status == OpenStatus::Ok) {
        store->openResult_ = created ? OpenResult::Created : OpenResult::Opened;
        return store;
    }
    // The connection must be gone before the rename, or it would go on using the moved file and
    // its log.
    store->CloseDb();
    if (status == OpenStatus::Damaged) {
        store->MoveAside();
        if (!store->movedAside_.empty()) {
            Log::Error("Preferences: '" + file.string() + "' cannot be read (" + error + "); moved it to '" +
                       store->movedAside_.string() + "' and started with empty preferences");
            std::string retryError;
            if (store->TryOpen(retryError, created) == OpenStatus::Ok) {
                store->openResult_ = OpenResult::Recovered;
                return store;
            }
            store->CloseDb();
            error = retryError;
        } else {
            error += "; it could not be moved aside, so it is left as it is";
        }
    }
    Log::Error("Preferences: cannot use '" + file.string() + "' (" + error +
               "); preferences are kept in memory for this run only");
    // The cache is not emptied here: rows loaded before a later step failed, such as setting the
    // journal mode, can still be read during this run.
    store->openResult_ = OpenResult::MemoryOnly;
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, Options options)
    : file_(std::move(file)), options_(options) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // Must come before CloseDb, because closing a connection rolls back its open transaction.
    Commit();
    CloseDb();
}

// Works from harmless to invasive: inspect the bytes, open, check identity and integrity, load,
// and only then change the file. It resets its outputs and the cache first so that Open can call
// it twice. On failure db_ may still be open, and the caller has to call CloseDb.
SqlitePreferenceStore::OpenStatus SqlitePreferenceStore::TryOpen(std::string& error, bool& created) {
    created = false;
    cache_.DeleteAll();
    skippedRows_ = 0;
    auto fail = [&](int rc, const std::string& what) {
        // SQLite usually supplies a handle even when opening fails, and its message is more
        // specific; the generic text for the code serves when there is none.
        error = what + ": " + (db_ ? std::string(sqlite3_errmsg(db_)) : std::string(sqlite3_errstr(rc)));
        return IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Unavailable;
    };

    // Measured before SQLite opens the path, since that may create the file. A missing file sets
    // sizeError and counts as having no content.
    std::error_code sizeError;
    auto sizeBefore = std::filesystem::file_size(file_, sizeError);
    bool hadContent = !sizeError && sizeBefore > 0;

    if (hadContent && !HasSqliteHeader(file_)) {
        // Decided before SQLite sees the file, so that neither it nor a log beside it is touched.
        error = "file is not a database";
        return OpenStatus::Damaged;
    }

    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    // Lets SQLite wait this many milliseconds for another connection's lock before it returns
    // SQLITE_BUSY.
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);

    // Look before changing anything, so that a foreign file is moved aside as it was found.
    long long appId = 0, version = 0, objects = 0;
    if ((rc = QueryInt(db_, "PRAGMA application_id", appId)) != SQLITE_OK) return fail(rc, "read header");
    if ((rc = QueryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK) return fail(rc, "read header");
    if ((rc = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) return fail(rc, "read schema");
    // All three are zero for an empty database. One with tables but no ids is not fresh, and the
    // id check below turns it away.
    bool fresh = appId == 0 && version == 0 && objects == 0;
    if (fresh && hadContent) {
        // SQLite reads a file shorter than one page as empty; never write over what is in it.
        error = "the file holds no readable database";
        return OpenStatus::Damaged;
    }
    if (!fresh && (appId != kApplicationId || version != kSchemaVersion)) {
        error = "not a preference file of this game (application id " + std::to_string(appId) + ", version " +
                std::to_string(version) + ")";
        return OpenStatus::Damaged;
    }
    if (!fresh) {
        // Yields the single row "ok" or rows describing problems, so the first row decides.
        Statement check(db_, "PRAGMA quick_check");
        if (check.prepareResult() != SQLITE_OK) return fail(check.prepareResult(), "check");
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc, "check");
        std::string verdict = ColumnBytes(check.get(), 0);
        if (verdict != "ok") {
            error = "integrity check failed: " + verdict;
            return OpenStatus::Damaged;
        }
    }

    // Loading precedes the journal mode change, so a file whose rows cannot be read is moved aside
    // without that change.
    if (!fresh) {
        OpenStatus loaded = LoadAll(error);
        if (loaded != OpenStatus::Ok) return loaded;
    }

    {
        Statement wal(db_, "PRAGMA journal_mode=WAL");
        rc = wal.prepareResult() == SQLITE_OK ? sqlite3_step(wal.get()) : wal.prepareResult();
        if (rc != SQLITE_ROW) return fail(rc, "journal mode");
        std::string mode = ColumnBytes(wal.get(), 0);
        if (mode != "wal") Log::Warning("Preferences: journal mode is '" + mode + "', not WAL, for " + file_.string());
    }
    // This setting belongs to the connection, not the file, so each open repeats it. With WAL,
    // FULL syncs the log at every commit, which Save depends on.
    if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(sqlite3_errcode(db_), "synchronous");
    }

    if (fresh) {
        // Both ids live in the database header and commit together with the table, so an
        // interruption leaves all of them or none. The value column has no declared type, so
        // SQLite keeps integers, floats and text as they were bound, and LoadAll can check the
        // storage class.
        const std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
            "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
            "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
            "COMMIT;";
        if (sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            // The message is captured before ROLLBACK, which would overwrite it.
            OpenStatus s = fail(sqlite3_errcode(db_), "create");
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return s;
        }
        created = true;
    }

    // Prepared last because the table has to exist. Both statements are reused for each row until
    // CloseDb finalises them. On an existing key the upsert replaces kind and value together, so
    // the two cannot disagree.
    rc = sqlite3_prepare_v2(db_,
                            "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                            -1, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "prepare");
    rc = sqlite3_prepare_v2(db_, "DELETE FROM preferences WHERE key = ?1", -1, &erase_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "prepare");
    if (skippedRows_ > 0) {
        Log::Warning("Preferences: " + std::to_string(skippedRows_) + " unreadable entries in " + file_.string() +
                     " were ignored");
    }
    return OpenStatus::Ok;
}

SqlitePreferenceStore::OpenStatus SqlitePreferenceStore::LoadAll(std::string& error) {
    Statement rows(db_, "SELECT key, kind, value FROM preferences");
    if (rows.prepareResult() != SQLITE_OK) {
        // Our id and version but not our table: treat as a foreign layout.
        error = std::string("unexpected table layout: ") + sqlite3_errmsg(db_);
        return OpenStatus::Damaged;
    }
    sqlite3_stmt* s = rows.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // SQLite types each cell rather than each column, so every cell is checked before use.
        int keyType = sqlite3_column_type(s, 0);
        if (keyType != SQLITE_TEXT && keyType != SQLITE_BLOB) {
            ++skippedRows_;
            continue;
        }
        std::string key = ColumnBytes(s, 0);
        // -1 matches no kind code, so a row whose kind is not an integer ends up skipped.
        long long kind = sqlite3_column_type(s, 1) == SQLITE_INTEGER ? sqlite3_column_int64(s, 1) : -1;
        int valueType = sqlite3_column_type(s, 2);
        bool ok = false;
        if (kind == kKindInt && valueType == SQLITE_INTEGER) {
            long long v = sqlite3_column_int64(s, 2);
            // SQLite integers have 64 bits: 3000000000 would not fit the cast, so such a row is
            // skipped instead of loaded with a wrong value.
            if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
                cache_.SetInt(key, static_cast<std::int32_t>(v));
                ok = true;
            }
        } else if (kind == kKindFloat && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            double v = sqlite3_column_double(s, 2);
            // Infinities pass unchanged. A finite value beyond float range, such as 1e39, is
            // skipped because casting it would be undefined.
            if (!std::isfinite(v) || std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())) {
                cache_.SetFloat(key, static_cast<float>(v));
                ok = true;
            }
        } else if (kind == kKindFloat && valueType == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            cache_.SetFloat(key, std::numeric_limits<float>::quiet_NaN());
            ok = true;
        } else if (kind == kKindText && (valueType == SQLITE_TEXT || valueType == SQLITE_BLOB)) {
            cache_.SetString(key, ColumnBytes(s, 2));
            ok = true;
        }
        // Skipped rows are only counted; nothing here removes them from the file.
        if (!ok) ++skippedRows_;
    }
    if (rc != SQLITE_DONE) {
        error = std::string("read: ") + sqlite3_errmsg(db_);
        return IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Unavailable;
    }
    return OpenStatus::Ok;
}

// Success is signalled only by movedAside_, set at the very end; Open retries only if it is
// non-empty.
void SqlitePreferenceStore::MoveAside() {
    namespace fs = std::filesystem;
    std::string base = file_.string() + ".corrupt-" + UtcStamp();
    fs::path target(base);
    std::error_code ec;
    // A second move within the same second gets -2, the next -3. The -wal name is tested too, so
    // an earlier log is not overwritten.
    for (int n = 2; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(file_, target, ec);
    if (ec) return;
    // The WAL belongs to the old file: a fresh file must never replay it.
    for (const char* companion : {"-wal", "-journal"}) {
        fs::path from = WithSuffix(file_, companion);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, WithSuffix(target, companion), ec);
        if (ec) {
            // Put the main file back rather than pair a fresh file with a stale log.
            fs::rename(target, file_, ec);
            return;
        }
    }
    fs::remove(WithSuffix(file_, "-shm"), ec);  // an index of the WAL, rebuilt on demand
    movedAside_ = target;
}

// Statements go first, since sqlite3_close_v2 puts off the real close while some remain.
// Finalising null does nothing, so this also works after a half-finished TryOpen or a previous
// call. It does not commit.
void SqlitePreferenceStore::CloseDb() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    inTransaction_ = false;
}

// --- reads: the cache ---

std::int32_t SqlitePreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}
float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return cache_.GetFloat(key, defaultValue);
}
std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return cache_.GetString(key, defaultValue);
}
std::optional<PreferenceKind> SqlitePreferenceStore::KindOf(std::string_view key) const { return cache_.KindOf(key); }

// --- writes: cache, then through to the open transaction ---

void SqlitePreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    // The cache must be updated first, because Written reads the value to store back from it.
    cache_.SetInt(key, value);
    Written(key);
}
void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    cache_.SetFloat(key, value);
    Written(key);
}
void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    cache_.SetString(key, value);
    Written(key);
}
void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    cache_.DeleteKey(key);
    // The key is gone from the cache by now, so Written passes null to WriteRow, which selects the
    // delete statement.
    Written(key);
}

void SqlitePreferenceStore::DeleteAll() {
    cache_.DeleteAll();
    if (!db_) return;
    // The table-wide delete covers the keys written earlier. Keys written from now on are added
    // again and replayed after it.
    pendingKeys_.clear();
    pendingDeleteAll_ = true;
    if (pendingWrites_++ == 0) firstPendingWrite_ = std::chrono::steady_clock::now();
    if (!failed_ && BeginIfNeeded() && !Exec("DELETE FROM preferences")) ReportFailure("delete all");
    CommitIfDue();
}

// Records the key before trying the database, so a write that fails is still known to Replay.
// While failed_ is set the database is left alone and the key merely waits. The age clock starts
// at the first pending write and is not moved by later ones.
void SqlitePreferenceStore::Written(std::string_view key) {
    if (!db_) return;
    if (pendingKeys_.find(std::string(key)) == pendingKeys_.end()) pendingKeys_.emplace(key);
    if (pendingWrites_++ == 0) firstPendingWrite_ = std::chrono::steady_clock::now();
    if (!failed_ && BeginIfNeeded()) WriteRow(key, cache_.Find(key));
    CommitIfDue();
}

// A null value means delete. The key is parameter 1 in both statements, so one bind serves either.
void SqlitePreferenceStore::WriteRow(std::string_view key, const MemoryPreferenceStore::Value* value) {
    sqlite3_stmt* s = value ? upsert_ : erase_;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    // The explicit length means the view needs no terminator, and SQLITE_TRANSIENT makes SQLite
    // copy the bytes, so they need to live only for this call.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
        if (const auto* i = std::get_if<std::int32_t>(value)) {
            sqlite3_bind_int(s, 2, kKindInt);
            sqlite3_bind_int(s, 3, *i);
        } else if (const auto* f = std::get_if<float>(value)) {
            sqlite3_bind_int(s, 2, kKindFloat);
            // Widening to double is exact, so the cast in LoadAll gives back the same float.
            sqlite3_bind_double(s, 3, static_cast<double>(*f));
        } else {
            const auto& text = std::get<std::string>(*value);
            sqlite3_bind_int(s, 2, kKindText);
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    }
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) ReportFailure("write");
}

bool SqlitePreferenceStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One transaction gathers writes until Commit. IMMEDIATE takes the write lock at the start, so a
// conflict with another connection shows up here and not midway through the writes.
bool SqlitePreferenceStore::BeginIfNeeded() {
    if (inTransaction_) return true;
    if (!Exec("BEGIN IMMEDIATE")) {
        ReportFailure("begin");
        return false;
    }
    inTransaction_ = true;
    return true;
}

void SqlitePreferenceStore::ReportFailure(const char* what) {
    // Only the first failure of a spell is logged; a successful Commit rearms the message.
    if (!failureLogged_) {
        failureLogged_ = true;
        Log::Error(std::string("Preferences: ") + what + " failed for " + file_.string() + " (" +
                   sqlite3_errmsg(db_) + "); values are kept and written again at the next save");
    }
    // Some errors, such as a full disk, can make SQLite roll back by itself, and a second ROLLBACK
    // would then fail. The rollback also drops rows that had been written without error, which is
    // why Replay repeats every pending key.
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    inTransaction_ = false;
    failed_ = true;
    // Retry no sooner than the next due time, so a full disk does not cost a retry per write.
    firstPendingWrite_ = std::chrono::steady_clock::now();
}

void SqlitePreferenceStore::Replay() {
    // Cleared first so that it can report the outcome: ReportFailure sets it again if any step
    // below fails.
    failed_ = false;
    if (!BeginIfNeeded()) return;
    // The delete has to precede the keys, or it would wipe the rows just replayed.
    if (pendingDeleteAll_ && !Exec("DELETE FROM preferences")) {
        ReportFailure("delete all");
        return;
    }
    for (const std::string& key : pendingKeys_) {
        // Takes the cache's present state, so a key set three times is written once with its last
        // value, and one deleted since is erased.
        WriteRow(key, cache_.Find(key));
        if (failed_) return;
    }
}

// True means nothing is left unsaved to the file, or that there is no file to save to. After a
// failure the work is first redone in a new transaction, then committed like any other.
bool SqlitePreferenceStore::Commit() {
    if (!db_) return true;
    if (failed_) {
        Replay();
        if (failed_) return false;
    }
    if (inTransaction_) {
        if (!Exec("COMMIT")) {
            ReportFailure("commit");
            return false;
        }
        inTransaction_ = false;
    }
    // Forgotten only after a successful commit; every failing path returns earlier and keeps the
    // list for the next try.
    pendingKeys_.clear();
    pendingDeleteAll_ = false;
    pendingWrites_ = 0;
    if (failureLogged_) {
        failureLogged_ = false;
        Log::Info("Preferences: " + file_.string() + " is written again");
    }
    return true;
}

void SqlitePreferenceStore::Save() { Commit(); }

// Has no timer: age is examined only when a write calls it. With maxPendingSeconds at 2, a write
// at 0 s followed by one at 3 s commits both at the second. The count is of writes, not keys, so
// ten changes to one key count as ten.
void SqlitePreferenceStore::CommitIfDue() {
    if (pendingWrites_ == 0) return;
    auto age = std::chrono::duration<double>(std::chrono::steady_clock::now() - firstPendingWrite_).count();
    if (pendingWrites_ >= options_.maxPendingWrites || age >= options_.maxPendingSeconds) Commit();
}

}  // namespace ew
