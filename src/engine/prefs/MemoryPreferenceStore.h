// A preference store held in memory only: the test double, the default current store, and the
// cache inside the SQLite store.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/prefs/PreferenceStore.h"

namespace ew {

class MemoryPreferenceStore : public PreferenceStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;  // index = PreferenceKind

    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;

    std::optional<PreferenceKind> KindOf(std::string_view key) const override;

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override {}

    // The stored value, or nullptr when absent.
    const Value* Find(std::string_view key) const;
    std::size_t size() const { return values_.size(); }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void Put(std::string_view key, Value value);

    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
};

}  // namespace ew
