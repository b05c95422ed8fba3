// The game's preference store: an in-memory cache in front of one SQLite file (WAL mode).
//
// Reads come from the cache. Writes go to the cache and straight through to SQLite inside an
// open transaction, so a later read in the same run sees them at once.
//
// Durability scheme: the open transaction is committed (with synchronous=FULL, so a commit
// survives power loss) when
//   - Save() is called (the game's "save now"),
//   - the oldest uncommitted write is older than Options::maxPendingSeconds, checked on every
//     write and by CommitIfDue() (which the frame loop may call once a frame),
//   - Options::maxPendingWrites writes are pending, or
//   - the store is destroyed.
// Writes since the last commit are lost if the process dies before one of these. If a write or
// commit fails (disk full, I/O error), the values stay in the cache and the affected keys are
// written again at the next Save or due commit; nothing is lost while the process lives.
//
// Opening never fails and never crashes the game:
//   - a file that is damaged, is not a database, or holds another schema (a foreign database,
//     another version's layout, content that SQLite reads as an empty database) is renamed aside with a ".corrupt-YYYYMMDD-HHMMSS" suffix (UTC),
//     with its WAL, and logged, and a fresh file is created in its place;
//   - a file that cannot be used for another reason (locked by another process, no permission,
//     I/O error) is left untouched, the error is logged, and the store works in memory only.
// Keys and values are always bound parameters.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ew {

// The file name inside the data folder.
inline constexpr const char* kPreferenceFileName = "preferences.sqlite3";

class SqlitePreferenceStore final : public PreferenceStore {
public:
    struct Options {
        double maxPendingSeconds = 2.0;
        int maxPendingWrites = 1000;
        int busyTimeoutMs = 1000;  // how long to wait for a file another process holds locked
    };

    enum class OpenResult {
        Opened,      // an existing store was read
        Created,     // there was no store (or an empty file); a fresh one was made
        Recovered,   // an unusable file was moved aside and a fresh one made
        MemoryOnly,  // no file could be used; values last for this run only
    };

    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file, Options options);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    std::optional<PreferenceKind> KindOf(std::string_view key) const override;

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override;

    // Commits the open transaction if it has become due (see the scheme above).
    void CommitIfDue();

    OpenResult openResult() const { return openResult_; }
    bool persistent() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }
    // Where an unusable file was moved; empty unless openResult() is Recovered.
    const std::filesystem::path& movedAsidePath() const { return movedAside_; }
    // Rows of the file that could not be read as a value (wrong type, out of range) and were
    // left in the file untouched but not loaded.
    int skippedRows() const { return skippedRows_; }
    // Writes not yet committed to the file.
    int pendingWrites() const { return pendingWrites_; }

private:
    SqlitePreferenceStore(std::filesystem::path file, Options options);

    enum class OpenStatus { Ok, Damaged, Unavailable };
    OpenStatus TryOpen(std::string& error, bool& created);
    OpenStatus LoadAll(std::string& error);
    void MoveAside();
    void CloseDb();

    void Written(std::string_view key);
    void WriteRow(std::string_view key, const MemoryPreferenceStore::Value* value);
    bool Exec(const char* sql);
    bool BeginIfNeeded();
    bool Commit();
    void Replay();
    void ReportFailure(const char* what);

    std::filesystem::path file_;
    Options options_;
    MemoryPreferenceStore cache_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    OpenResult openResult_ = OpenResult::MemoryOnly;
    std::filesystem::path movedAside_;
    int skippedRows_ = 0;

    // The open transaction.
    bool inTransaction_ = false;
    std::chrono::steady_clock::time_point firstPendingWrite_{};
    int pendingWrites_ = 0;
    // Keys written since the last successful commit, replayed from the cache after a failure.
    std::unordered_set<std::string> pendingKeys_;
    bool pendingDeleteAll_ = false;
    bool failed_ = false;  // the open transaction was lost; replay before the next commit
    bool failureLogged_ = false;
};

}  // namespace ew
