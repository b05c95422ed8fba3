// The behaviour every preference store shares, run against both implementations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace ew {
namespace {

// Ignores the directory but takes it anyway, so the fixture can call Make the same way for either
// factory.
struct MemoryFactory {
    std::unique_ptr<PreferenceStore> Make(const std::filesystem::path&) {
        return std::make_unique<MemoryPreferenceStore>();
    }
};
struct SqliteFactory {
    std::unique_ptr<PreferenceStore> Make(const std::filesystem::path& dir) {
        auto store = SqlitePreferenceStore::Open(dir / kPreferenceFileName);
        // The fixture passes a directory of its own with no database in it, so any result but
        // Created means the store did not start empty. This has to be an EXPECT, as gtest's ASSERT
        // macros only work in functions that return void.
        EXPECT_EQ(store->openResult(), SqlitePreferenceStore::OpenResult::Created);
        return store;
    }
};

template <class Factory>
class PreferenceStoreContract : public ::testing::Test {
protected:
    void SetUp() override { store = Factory().Make(dir.path()); }
    // Declared before the store so that it is destroyed after it: members go in reverse order, and
    // the SQLite store must close its file before its directory goes.
    test::TempDir dir;
    std::unique_ptr<PreferenceStore> store;
};

using Factories = ::testing::Types<MemoryFactory, SqliteFactory>;
TYPED_TEST_SUITE(PreferenceStoreContract, Factories);

TYPED_TEST(PreferenceStoreContract, AbsentKeysGiveTheDefault) {
    // The base class depends on the template parameter, so the member is only found through this.
    PreferenceStore& s = *this->store;
    EXPECT_EQ(s.GetInt("Quality", -1), -1);
    EXPECT_EQ(s.GetFloat("Sensitivity", 2.0f), 2.0f);
    EXPECT_EQ(s.GetString("timesincedragon", "dragontime"), "dragontime");
    EXPECT_FALSE(s.HasKey("Quality"));
    EXPECT_FALSE(s.KindOf("Quality").has_value());
}

TYPED_TEST(PreferenceStoreContract, EachKindRoundTripsAndReadsAsAbsentThroughOtherKinds) {
    PreferenceStore& s = *this->store;
    s.SetInt("i", 7);
    s.SetFloat("f", 0.25f);
    s.SetString("t", "hello");
    EXPECT_EQ(s.GetInt("i", 0), 7);
    EXPECT_EQ(s.GetFloat("f", 0), 0.25f);
    EXPECT_EQ(s.GetString("t", ""), "hello");
    EXPECT_EQ(s.KindOf("i"), PreferenceKind::Int);
    EXPECT_EQ(s.KindOf("f"), PreferenceKind::Float);
    EXPECT_EQ(s.KindOf("t"), PreferenceKind::Text);

    // A read through the wrong kind gives the caller's default, never a converted value: the int 7
    // read as a float comes back as -5, not 7.
    EXPECT_EQ(s.GetFloat("i", -5.0f), -5.0f);
    EXPECT_EQ(s.GetString("i", "d"), "d");
    EXPECT_EQ(s.GetInt("f", -5), -5);
    EXPECT_EQ(s.GetInt("t", -5), -5);
    EXPECT_EQ(s.GetFloat("t", -5.0f), -5.0f);

    // One value per key: writing another kind replaces it.
    s.SetString("i", "now text");
    EXPECT_EQ(s.GetInt("i", -1), -1);
    EXPECT_EQ(s.GetString("i", ""), "now text");
}

TYPED_TEST(PreferenceStoreContract, DeleteOneAndDeleteAll) {
    PreferenceStore& s = *this->store;
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    s.DeleteKey("a");
    // Deleting a key that does not exist must change nothing, which the check on b confirms.
    s.DeleteKey("never-there");
    EXPECT_EQ(s.GetInt("a", 0), 0);
    EXPECT_EQ(s.GetInt("b", 0), 2);
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("b"));
    s.SetInt("a", 3);  // usable afterwards
    s.Save();
    EXPECT_EQ(s.GetInt("a", 0), 3);
}

TYPED_TEST(PreferenceStoreContract, ExtremeKeysAndValues) {
    PreferenceStore& s = *this->store;
    // The length is given because construction from a bare literal stops at the first NUL. The key
    // would then be plain "a", and the later write to "a" would overwrite it.
    const std::string nulKey("a\0b", 3);
    // The quote would end a string literal if a key were pasted into SQL text, so this key only
    // reads back when it is handled purely as data.
    const std::string injection = "x'); DROP TABLE preferences; --";
    s.SetInt("", 1);
    s.SetInt(nulKey, 2);
    s.SetInt("a", 3);  // not confused with "a\0b"
    s.SetString(injection, std::string("v\0w", 3));
    s.SetString("Chunk Distance Divider \xe4\xbd\xa0\xe5\xa5\xbd", "\xe9\xbe\x99");
    s.SetInt("min", std::numeric_limits<std::int32_t>::min());
    s.SetInt("max", std::numeric_limits<std::int32_t>::max());
    s.SetFloat("inf", -std::numeric_limits<float>::infinity());
    s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // The smallest positive float. If a conversion on the way flushed it to zero, the read would
    // return 0 and fail the comparison.
    s.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    s.Save();
    EXPECT_EQ(s.GetInt("", 0), 1);
    EXPECT_EQ(s.GetInt(nulKey, 0), 2);
    EXPECT_EQ(s.GetInt("a", 0), 3);
    EXPECT_EQ(s.GetString(injection, ""), std::string("v\0w", 3));
    EXPECT_EQ(s.GetString("Chunk Distance Divider \xe4\xbd\xa0\xe5\xa5\xbd", ""), "\xe9\xbe\x99");
    EXPECT_EQ(s.GetInt("min", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(s.GetInt("max", 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(s.GetFloat("inf", 0), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ could not pass here even with the right value.
    EXPECT_TRUE(std::isnan(s.GetFloat("nan", 0)));
    EXPECT_EQ(s.GetFloat("tiny", 0), std::numeric_limits<float>::denorm_min());
}

TEST(CurrentPreferenceStore, DefaultsToMemoryAndScopesRestore) {
    // The checks below compare addresses, since two stores with equal contents would otherwise
    // look the same.
    PreferenceStore& before = CurrentPreferenceStore();
    {
        ScopedPreferenceStore scoped;
        EXPECT_NE(&CurrentPreferenceStore(), &before);
        CurrentPreferenceStore().SetInt("k", 5);
        EXPECT_EQ(scoped.store().GetInt("k", 0), 5);
    }
    EXPECT_EQ(&CurrentPreferenceStore(), &before);
    // The write made inside the scope went to the scoped store alone and did not leak into the
    // outer one.
    EXPECT_EQ(before.GetInt("k", 0), 0);

    auto previous = SetCurrentPreferenceStore(nullptr);  // nullptr installs a fresh store
    EXPECT_NE(&CurrentPreferenceStore(), previous.get());
    // Keeping hold of the replaced store lets the very same object go back in, so later tests see
    // the store they would have seen without this one.
    SetCurrentPreferenceStore(previous);
    EXPECT_EQ(&CurrentPreferenceStore(), &before);
}

}  // namespace
}  // namespace ew
