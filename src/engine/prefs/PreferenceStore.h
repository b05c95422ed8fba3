// The key-value preference store: settings, unlock flags, counters and the like that outlive the
// process. Values are 32-bit integers, 32-bit floats or text, one value per key; every read names
// the default returned when the key is absent. A key holds one kind at a time: writing another
// kind replaces the value, and reading through a kind other than the stored one gives the default,
// as for an absent key.
//
// Two implementations: MemoryPreferenceStore (tests, tools, and the fallback when no file can be
// used) and SqlitePreferenceStore (the game's, one file in the data folder). The process-wide
// current store is what the game's facade reads and writes; it starts as an empty in-memory store
// and the app installs the file-backed one at start.
//
// Stores are used from the main thread only, like the rest of the game logic.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ew {

enum class PreferenceKind { Int, Float, Text };

const char* EnumName(PreferenceKind kind);

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;

    // The kind stored under `key`, or nothing when it is absent.
    virtual std::optional<PreferenceKind> KindOf(std::string_view key) const = 0;
    bool HasKey(std::string_view key) const { return KindOf(key).has_value(); }

    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Makes every value written so far durable before returning.
    virtual void Save() = 0;
};

// The store the game uses. Never null: an empty in-memory store until the app installs another.
PreferenceStore& CurrentPreferenceStore();

// Installs `store` as the current one (nullptr installs a fresh in-memory store) and returns the
// previous one. References from CurrentPreferenceStore() taken before the call are invalidated
// once the previous store is released.
std::shared_ptr<PreferenceStore> SetCurrentPreferenceStore(std::shared_ptr<PreferenceStore> store);

// For tests: installs a fresh in-memory store for its lifetime and restores the previous store.
class ScopedPreferenceStore {
public:
    ScopedPreferenceStore();
    explicit ScopedPreferenceStore(std::shared_ptr<PreferenceStore> store);
    ~ScopedPreferenceStore();
    ScopedPreferenceStore(const ScopedPreferenceStore&) = delete;
    ScopedPreferenceStore& operator=(const ScopedPreferenceStore&) = delete;

    PreferenceStore& store() const { return *store_; }

private:
    std::shared_ptr<PreferenceStore> store_;
    std::shared_ptr<PreferenceStore> previous_;
};

}  // namespace ew
