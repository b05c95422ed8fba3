// The SQLite store: persistence across runs, the commit scheme, and recovery from files that
// cannot be used.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace ew {
namespace {

namespace fs = std::filesystem;
using OpenResult = SqlitePreferenceStore::OpenResult;

// Reads in binary so the bytes can be compared exactly. A file that cannot be opened gives an
// empty string, not an error, so callers check the path first where that matters.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A second, independent connection: sees only what the store has committed.
class RawDb {
public:
    explicit RawDb(const fs::path& p) { sqlite3_open(p.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    bool Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Returns the first column of the first row, or -999 if the statement does not compile or
    // yields no row. A missing table therefore cannot pass for a count of 0.
    long long Int(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        long long v = -999;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
            v = sqlite3_column_int64(s, 0);
        }
        // Also reached when prepare failed and s is still null, which sqlite3_finalize accepts as
        // a no-op.
        sqlite3_finalize(s);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
};

class SqliteStoreTest : public ::testing::Test {
protected:
    // Damaged and locked files make the store log errors, so the console is muted for the length
    // of each test while the log member still records the messages for the checks.
    SqliteStoreTest() { Log::SetConsoleMuted(true); }
    ~SqliteStoreTest() override { Log::SetConsoleMuted(false); }

    std::unique_ptr<SqlitePreferenceStore> Open(SqlitePreferenceStore::Options o = {}) {
        return SqlitePreferenceStore::Open(file, o);
    }
    // Lists databases that were moved aside. Their "-wal" companions are left out, so one damaged
    // database counts once even when its log moved with it.
    std::vector<fs::path> MovedAsideFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            std::string name = e.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos) {
                out.push_back(e.path());
            }
        }
        return out;
    }

    test::TempDir dir;
    // The initializer reads dir, so dir has to be declared above it.
    fs::path file = dir.path() / kPreferenceFileName;
    LogCapture log;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopenWithAndWithoutExplicitSave) {
    {
        // The inner block ends the first store's life, so the second Open below has only the file
        // to read from.
        auto s = Open();
        EXPECT_EQ(s->openResult(), OpenResult::Created);
        EXPECT_TRUE(s->persistent());
        s->SetInt("SoundOn", 0);
        s->SetFloat("Sensitivity", 3.5f);
        s->SetString("timesincedragon", "2024-05-01 10:00:00");
        // SQLite stores a NaN double as NULL, so this value needs the store's own care to come
        // back as NaN and not as absent.
        s->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        s->Save();
        s->SetInt("Quality", 2);  // committed when the store closes
        s->SetInt("gone", 1);
        s->DeleteKey("gone");
    }
    auto s = Open();
    EXPECT_EQ(s->openResult(), OpenResult::Opened);
    // The defaults here differ from what was written (1 against 0, -1 against 2), so a lost value
    // cannot pass as a found one.
    EXPECT_EQ(s->GetInt("SoundOn", 1), 0);
    EXPECT_EQ(s->GetFloat("Sensitivity", 0), 3.5f);
    EXPECT_EQ(s->GetString("timesincedragon", ""), "2024-05-01 10:00:00");
    EXPECT_TRUE(std::isnan(s->GetFloat("nan", 0)));
    EXPECT_EQ(s->GetInt("Quality", -1), 2);
    EXPECT_FALSE(s->HasKey("gone"));
    EXPECT_EQ(s->skippedRows(), 0);

    s->DeleteAll();
    s->Save();
    // The first store is still open here, so this one sees the deletion only because Save
    // committed it.
    EXPECT_FALSE(Open()->HasKey("SoundOn"));
}

TEST_F(SqliteStoreTest, WritesAreBatchedUntilSaveOrTheBatchLimit) {
    SqlitePreferenceStore::Options o;
    o.maxPendingSeconds = 1e9;  // only the count and Save commit
    o.maxPendingWrites = 3;
    auto s = Open(o);
    // Opened after the store, whose table must already exist. The count of 0 below, rather than
    // -999, shows that the table is committed on opening while the two rows are still pending.
    RawDb other(file);
    s->SetInt("a", 1);
    s->SetInt("b", 2);
    EXPECT_EQ(s->GetInt("a", 0), 1);  // visible to the game at once
    EXPECT_EQ(s->pendingWrites(), 2);
    EXPECT_EQ(other.Int("SELECT count(*) FROM preferences"), 0);  // not committed yet
    s->SetInt("c", 3);                                              // the third write commits
    EXPECT_EQ(s->pendingWrites(), 0);
    EXPECT_EQ(other.Int("SELECT count(*) FROM preferences"), 3);
    // The commit put the pending count back to 0, so this write is the first of a new batch of
    // three and needs Save to reach the file.
    s->SetInt("d", 4);
    s->Save();
    EXPECT_EQ(other.Int("SELECT value FROM preferences WHERE key = 'd'"), 4);
}

TEST_F(SqliteStoreTest, AFailedWriteIsKeptAndWrittenAtTheNextSave) {
    SqlitePreferenceStore::Options o;
    // With no wait, a locked database makes the write fail at once instead of blocking until the
    // other connection lets go.
    o.busyTimeoutMs = 0;
    o.maxPendingSeconds = 1e9;
    auto s = Open(o);
    s->SetInt("old", 1);
    s->Save();
    {
        RawDb other(file);
        // An immediate transaction takes the write lock straight away, so the store cannot begin
        // one of its own until the ROLLBACK below.
        ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // another writer holds the lock
        s->SetInt("a", 1);
        s->DeleteKey("old");
        EXPECT_TRUE(log.Contains("Preferences: begin failed"));
        // The failed commit does not affect reads: the new value is still served by the store.
        EXPECT_EQ(s->GetInt("a", 0), 1);
        s->Save();  // still locked: kept for later
        other.Exec("ROLLBACK");
    }
    s->SetString("b", "x");
    // With the lock gone, this one save has to write the kept value, the kept deletion and the new
    // text together.
    s->Save();
    s.reset();
    auto again = Open();
    EXPECT_EQ(again->GetInt("a", 0), 1);
    EXPECT_EQ(again->GetString("b", ""), "x");
    // A deletion that failed must be retried just like a value, or the old row would come back on
    // the next run.
    EXPECT_FALSE(again->HasKey("old"));
}

// --- files that cannot be used ---

std::string MakeForeignDatabase(const fs::path& p) {
    RawDb db(p);
    // A sound SQLite file that belongs to some other program, so it must be turned down for its
    // contents and not for damage.
    db.Exec("CREATE TABLE highscores (name TEXT, score INTEGER); INSERT INTO highscores VALUES ('x', 1)");
    return "foreign";
}

TEST_F(SqliteStoreTest, UnusableFilesAreMovedAsideAndAFreshStoreIsUsed) {
    // Each make writes one kind of unusable file at the given path, and name labels any failure.
    // The loop below then holds all of them to the same recovery rules.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // The header case gives its length of 16 so the literal's NUL is kept. With 84 zero bytes
    // after it, the file is 100 bytes long: the size of a SQLite header, with no complete page
    // behind it.
    const Case cases[] = {
        {"not a database", [](const fs::path& p) { WriteBytes(p, "this is a text file, not preferences\n"); }},
        {"random bytes", [](const fs::path& p) { WriteBytes(p, std::string(10000, '\x5a')); }},
        {"header only",
         [](const fs::path& p) { WriteBytes(p, std::string("SQLite format 3\0", 16) + std::string(84, '\0')); }},
        {"foreign database", [](const fs::path& p) { MakeForeignDatabase(p); }},
        {"future version",
         [](const fs::path& p) {
             { SqlitePreferenceStore::Open(p)->SetInt("k", 1); }
             // The braces above close the store first, so the version is changed in a finished
             // database that was valid until this line.
             RawDb(p).Exec("PRAGMA user_version = 9");
         }},
        {"our id, other table",
         [](const fs::path& p) {
             RawDb db(p);
             // The id and version alone must not be enough: the table has the expected name, but
             // columns a and b in place of those the store uses.
             db.Exec("PRAGMA application_id = 1162691159; PRAGMA user_version = 1; CREATE TABLE preferences (a, b)");
         }},
        {"damaged pages",
         [](const fs::path& p) {
             {
                 // The block closes the store before its file is read, so that the rows are in the
                 // file and the size check below holds: 500 values of 100 bytes make at least
                 // 50000 bytes, well over 12288.
                 auto s = SqlitePreferenceStore::Open(p);
                 for (int i = 0; i < 500; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
             std::string bytes = ReadBytes(p);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites bytes 4096 to 12287 and leaves the first 4096 alone, header included.
             // The file still looks like a database at the start, so the damage has to be found
             // further in.
             for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
             WriteBytes(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case moved aside, so the count of one at the end belongs to
        // this case.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        c.make(file);
        // Taken before Open, which moves the file away and puts a new one at the same path.
        const std::string original = ReadBytes(file);
        log.Clear();

        auto s = Open();
        EXPECT_EQ(s->openResult(), OpenResult::Recovered);
        ASSERT_FALSE(s->movedAsidePath().empty());
        // Compared inside EXPECT_TRUE, so a mismatch reports false and does not print thousands of
        // raw bytes.
        EXPECT_TRUE(ReadBytes(s->movedAsidePath()) == original);  // kept byte for byte
        EXPECT_NE(s->movedAsidePath().filename().string().find(".corrupt-"), std::string::npos);
        EXPECT_TRUE(log.Contains("moved it to"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);

        s->SetInt("fresh", 1);
        s.reset();
        auto reopened = Open();
        // The replacement must be an ordinary store file: the next run opens it, and the count
        // below shows that nothing more was moved.
        EXPECT_EQ(reopened->openResult(), OpenResult::Opened);
        EXPECT_EQ(reopened->GetInt("fresh", 0), 1);
        EXPECT_EQ(MovedAsideFiles().size(), 1u);
    }
}

TEST_F(SqliteStoreTest, TheLogIsMovedWithItsFileAndRepeatedDamageGetsNewNames) {
    const std::string garbage(8192, '\x11');
    WriteBytes(file, garbage);
    // SQLite finds a write-ahead log by its name beside the database. Left in place, this one
    // would be paired with the fresh file created at the same path.
    WriteBytes(fs::path(file.string() + "-wal"), "stale log");
    auto first = Open();
    ASSERT_EQ(first->openResult(), OpenResult::Recovered);
    fs::path firstAside = first->movedAsidePath();
    EXPECT_EQ(ReadBytes(fs::path(firstAside.string() + "-wal")), "stale log");
    // The store has to let go of the file before the test overwrites it with new garbage.
    first.reset();

    WriteBytes(file, "garbage again");
    auto second = Open();
    ASSERT_EQ(second->openResult(), OpenResult::Recovered);
    EXPECT_NE(second->movedAsidePath(), firstAside);
    // The second recovery must not reuse the first name, as that would destroy the bytes kept
    // earlier.
    EXPECT_TRUE(ReadBytes(firstAside) == garbage);
    EXPECT_EQ(ReadBytes(second->movedAsidePath()), "garbage again");
}

TEST_F(SqliteStoreTest, AnEmptyFileIsAFreshStore) {
    // SQLite treats a file of zero bytes as a new, empty database, so there is nothing here worth
    // moving aside.
    WriteBytes(file, "");
    auto s = Open();
    EXPECT_EQ(s->openResult(), OpenResult::Created);
    EXPECT_TRUE(MovedAsideFiles().empty());
}

TEST_F(SqliteStoreTest, AFileThatIsOnlyUnavailableIsLeftAloneAndTheStoreWorksInMemory) {
    // Locked by another process.
    {
        RawDb other(file);
        // The open exclusive transaction keeps other connections from even reading. The store
        // cannot tell what the file holds, so it must not treat it as damaged and move it from
        // under its owner.
        ASSERT_TRUE(other.Exec("PRAGMA locking_mode = EXCLUSIVE; CREATE TABLE t (x); BEGIN EXCLUSIVE; "
                               "INSERT INTO t VALUES (1)"));
        SqlitePreferenceStore::Options o;
        o.busyTimeoutMs = 0;
        auto s = Open(o);
        EXPECT_EQ(s->openResult(), OpenResult::MemoryOnly);
        EXPECT_FALSE(s->persistent());
        s->SetInt("k", 4);
        s->Save();
        EXPECT_EQ(s->GetInt("k", 0), 4);
        EXPECT_TRUE(log.Contains("kept in memory for this run only"));
    }
    EXPECT_TRUE(MovedAsideFiles().empty());

    // A folder where the file should be, and a missing parent folder.
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(Open()->openResult(), OpenResult::MemoryOnly);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(SqlitePreferenceStore::Open(dir.path() / "no" / "such" / "dir.db")->openResult(), OpenResult::MemoryOnly);
}

TEST_F(SqliteStoreTest, RowsOfTheWrongShapeAreSkippedAndLeftInTheFile) {
    { Open()->SetInt("good", 1); }
    {
        RawDb db(file);
        // Nine rows, of which the first six are skipped. For instance, 4294967296 is 2 to the
        // power 32 and would turn into 0 if cut to 32 bits. The last three are accepted: the
        // number 42 as a key, the integer 3 as a float, and the bytes 68 69 as the text "hi".
        ASSERT_TRUE(db.Exec(
            "INSERT INTO preferences VALUES ('int as text', 0, 'abc'), ('too big', 0, 4294967296), "
            "('unknown kind', 7, 1), ('float too big', 1, 1e300), ('text as int', 2, 5), ('kind text', 'x', 1), "
            "(42, 0, 1), ('int float', 1, 3), ('blob text', 2, x'6869')"));
    }
    auto s = Open();
    EXPECT_EQ(s->openResult(), OpenResult::Opened);
    EXPECT_EQ(s->skippedRows(), 6);
    EXPECT_EQ(s->GetInt("good", 0), 1);
    EXPECT_EQ(s->GetFloat("int float", 0), 3.0f);
    EXPECT_EQ(s->GetString("blob text", ""), "hi");
    EXPECT_FALSE(s->HasKey("too big"));
    EXPECT_EQ(s->GetInt("42", 0), 1);  // the key column turns a number into text
    EXPECT_TRUE(log.Contains("6 unreadable entries"));
    s.reset();
    // The good row plus the nine inserted ones: skipping a row on load must not delete it.
    EXPECT_EQ(RawDb(file).Int("SELECT count(*) FROM preferences"), 10);
}

// Hostile input: many deterministic mutations of a real store file. Whatever the damage, opening
// neither crashes nor loses the bytes: either the file is read, or it is moved aside intact.
TEST_F(SqliteStoreTest, MutatedFilesNeverCrashAndAreNeverOverwritten) {
    {
        auto s = Open();
        // Text lengths run from 0 to 199, so the 400 rows include an empty string and entries of
        // many sizes for the mutations to hit.
        for (int i = 0; i < 200; ++i) {
            const std::string n = std::to_string(i);
            s->SetInt(std::string("i").append(n), i);
            s->SetString(std::string("t").append(n), std::string(static_cast<std::size_t>(i), 'x'));
        }
    }
    const std::string pristine = ReadBytes(file);
    // A fixed, nonzero seed gives the same mutations on each run, so a failing round can be
    // repeated. From zero this generator would only ever return zero.
    std::uint32_t rng = 12345;
    auto next = [&rng] {
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        return rng;
    };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::string bytes = pristine;
        switch (round % 3) {
            case 0:  // flip a few bytes anywhere, the header included
                // The mask is between 1 and 255, never 0, so each flip really changes its byte.
                // Round 3, for example, makes 1 + 3 = 4 flips.
                for (int k = 0; k < 1 + round % 5; ++k) bytes[next() % bytes.size()] ^= static_cast<char>(1 + next() % 255);
                break;
            case 1:  // truncate
                // The remainder is below the current size, so the file always gets shorter and may
                // end up empty, which is handled further down.
                bytes.resize(next() % bytes.size());
                break;
            case 2:  // overwrite a run with noise
            {
                std::size_t at = next() % bytes.size();
                // The run is 64 bytes at most and stops at the end of the file, so the length
                // stays the same.
                for (std::size_t i = at; i < std::min(bytes.size(), at + 64); ++i) bytes[i] = static_cast<char>(next());
                break;
            }
        }
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        WriteBytes(file, bytes);

        auto s = Open();
        // Memory only is the answer for a file that cannot be reached. These can be, so each must
        // be either read or moved aside.
        ASSERT_NE(s->openResult(), OpenResult::MemoryOnly);
        if (s->openResult() == OpenResult::Recovered) {
            EXPECT_TRUE(ReadBytes(s->movedAsidePath()) == bytes);
        } else if (bytes.empty()) {
            EXPECT_EQ(s->openResult(), OpenResult::Created);
        } else {
            // Created would mean that a file with contents was taken for a new one and its bytes
            // written over without a copy.
            EXPECT_EQ(s->openResult(), OpenResult::Opened);
        }
        s->SetInt("after", round);
        s->Save();
        EXPECT_EQ(s->GetInt("after", -1), round);
    }
}

}  // namespace
}  // namespace ew
