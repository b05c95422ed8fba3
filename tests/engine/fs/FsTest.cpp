// The data folder's location rules and the atomic file helpers.
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/fs/DataFolder.h"
#include "engine/fs/FileIO.h"

namespace ew {
namespace {

namespace fs = std::filesystem;

// Fixes the folder name prefix so that the fixtures can hold one as a plain member.
class TempDir : public ew::test::TempDir {
public:
    TempDir() : ew::test::TempDir("ew-fs-test") {}
};

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
    // A null value clears the variable. The old value is copied into a string because setenv may
    // invalidate the pointer getenv returned. The name is kept only as a pointer, so it must
    // outlive this object; the tests pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set before, which differs from being set to
        // an empty string, so it is removed again.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
protected:
    // The override is global state and would leak into later tests. TearDown runs before the
    // members are destroyed, so it is cleared while the temporary folder still exists.
    void TearDown() override { DataFolder::SetOverride({}); }
    TempDir tmp;
};

TEST_F(DataFolderTest, DefaultFollowsXdgRules) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
        EXPECT_EQ(DataFolder::DefaultPath(), fs::path("/srv/xdg/emberwild"));
    }
    {
        // A relative XDG_DATA_HOME is invalid and ignored; so is an empty one.
        ScopedEnv home("HOME", "/home/tester");
        for (const char* bad : {"relative/dir", ""}) {
            // Scoped to the loop body, so each value is undone before the next one is set.
            ScopedEnv xdg("XDG_DATA_HOME", bad);
            EXPECT_EQ(DataFolder::DefaultPath(), fs::path("/home/tester/.local/share/emberwild")) << bad;
        }
        ScopedEnv unset("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DataFolder::DefaultPath(), fs::path("/home/tester/.local/share/emberwild"));
    }
}

TEST_F(DataFolderTest, OverrideIsCreatedOnDemandAndCanBeCleared) {
    // Points the default into the temporary folder, because Path() below creates the default
    // folder once the override is gone.
    ScopedEnv xdg("XDG_DATA_HOME", (tmp.path() / "xdg").c_str());
    fs::path custom = tmp.path() / "a" / "b";
    DataFolder::SetOverride(custom);
    EXPECT_TRUE(DataFolder::HasOverride());
    EXPECT_EQ(DataFolder::Resolve(), custom);
    EXPECT_FALSE(fs::exists(custom));  // Resolve does not touch the disk
    EXPECT_EQ(DataFolder::Path(), custom);
    EXPECT_TRUE(fs::is_directory(custom));

    DataFolder::SetOverride({});
    EXPECT_FALSE(DataFolder::HasOverride());
    EXPECT_EQ(DataFolder::Path(), tmp.path() / "xdg" / "emberwild");
    EXPECT_TRUE(fs::is_directory(tmp.path() / "xdg" / "emberwild"));
}

TEST_F(DataFolderTest, UncreatableFolderThrows) {
    WriteFileAtomic(tmp.path() / "file", "x");
    DataFolder::SetOverride(tmp.path() / "file" / "sub");  // a file in the way
    EXPECT_THROW(DataFolder::Path(), fs::filesystem_error);
}

class FileIOTest : public ::testing::Test {
protected:
    // Counts the direct entries of the folder, so a temporary file left beside the target shows up
    // as an extra one.
    std::size_t EntryCount() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp.path())) ++n;
        return n;
    }
    TempDir tmp;
};

TEST_F(FileIOTest, WriteThenReadRoundTripsBinaryAndReplacesWholeFile) {
    fs::path file = tmp.path() / "chunk.bin";
    // The length is given because the text contains a zero byte, at which the constructor would
    // otherwise stop.
    std::string bytes("a\0b\xff\n", 5);
    WriteFileAtomic(file, bytes);
    EXPECT_EQ(ReadWholeFile(file), bytes);

    WriteFileAtomic(file, "short");
    EXPECT_EQ(ReadWholeFile(file), "short");
    WriteFileAtomic(file, "");
    EXPECT_EQ(ReadWholeFile(file), "");

    std::string big(300000, 'q');  // more than one read buffer
    // One odd byte in the middle reveals chunks that are lost, repeated or swapped, which a run of
    // equal letters would hide.
    big[123456] = 'z';
    WriteFileAtomic(file, big);
    EXPECT_EQ(ReadWholeFile(file), big);
    EXPECT_EQ(EntryCount(), 1u);  // no temporary files left behind
}

TEST_F(FileIOTest, KeepsModeOfExistingFile) {
    fs::path file = tmp.path() / "prefs";
    WriteFileAtomic(file, "1");
    ::chmod(file.c_str(), 0600);
    // Replacing by rename puts a new file in place of the old one, so the mode survives only if it
    // is carried over.
    WriteFileAtomic(file, "2");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileIOTest, FailuresThrowAndLeaveNothingBehind) {
    // A missing parent folder is an error; it is not created.
    EXPECT_THROW(WriteFileAtomic(tmp.path() / "missing" / "f", "x"), std::system_error);

    // The target is a folder: the rename fails and the old content stays.
    fs::create_directory(tmp.path() / "dir");
    // Caught by hand rather than with EXPECT_THROW because the message is checked as well: it must
    // name the path.
    try {
        WriteFileAtomic(tmp.path() / "dir", "x");
        FAIL() << "expected an error";
    } catch (const std::system_error& e) {
        EXPECT_NE(std::string(e.what()).find("dir"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(tmp.path() / "dir"));
    // The one entry is `dir` itself, so neither failed write left a temporary file.
    EXPECT_EQ(EntryCount(), 1u);

    EXPECT_THROW(ReadWholeFile(tmp.path() / "nope"), std::system_error);
    EXPECT_THROW(ReadWholeFile(tmp.path() / "dir"), std::system_error);
    // For a missing file the Try variant returns an empty optional where ReadWholeFile throws.
    EXPECT_FALSE(TryReadWholeFile(tmp.path() / "nope").has_value());
}

}  // namespace
}  // namespace ew
