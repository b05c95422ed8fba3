// In-memory preference store and the process-wide current store.
#include "engine/prefs/MemoryPreferenceStore.h"

namespace ew {

// Keeps preferences in a hash map from key to variant and owns the one slot that holds the
// process's current store. Setters go through Put, while getters and KindOf go through Find. The
// slot is filled with an empty memory store on first use, and SetCurrentPreferenceStore exchanges
// its content. ScopedPreferenceStore builds on that exchange, putting the earlier store back on
// destruction, so nested scopes must end in reverse order.
const char* EnumName(PreferenceKind kind) {
    switch (kind) {
        case PreferenceKind::Int: return "Int";
        case PreferenceKind::Float: return "Float";
        case PreferenceKind::Text: return "Text";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return nullptr;
}

// The lookup uses the view directly; a std::string key is built only for a new entry.
void MemoryPreferenceStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) it->second = std::move(value);
    else values_.emplace(std::string(key), std::move(value));
}

void MemoryPreferenceStore::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }
void MemoryPreferenceStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

const MemoryPreferenceStore::Value* MemoryPreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::int32_t MemoryPreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const Value* v = Find(key);
    const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

std::optional<PreferenceKind> MemoryPreferenceStore::KindOf(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return std::nullopt;
    // Relies on the variant's alternatives keeping the enum's order: index 2, std::string, becomes
    // Text.
    return static_cast<PreferenceKind>(v->index());
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPreferenceStore::DeleteAll() { values_.clear(); }

namespace {

std::shared_ptr<PreferenceStore>& CurrentSlot() {
    static std::shared_ptr<PreferenceStore> current = std::make_shared<MemoryPreferenceStore>();
    return current;
}

}  // namespace

PreferenceStore& CurrentPreferenceStore() { return *CurrentSlot(); }

std::shared_ptr<PreferenceStore> SetCurrentPreferenceStore(std::shared_ptr<PreferenceStore> store) {
    if (!store) store = std::make_shared<MemoryPreferenceStore>();
    // The parameter now holds the earlier store, so returning it passes that ownership to the
    // caller.
    std::swap(CurrentSlot(), store);
    return store;
}

ScopedPreferenceStore::ScopedPreferenceStore() : ScopedPreferenceStore(std::make_shared<MemoryPreferenceStore>()) {}

// store_ is declared before previous_, so it is already set when the second initialiser installs
// it.
ScopedPreferenceStore::ScopedPreferenceStore(std::shared_ptr<PreferenceStore> store)
    : store_(store ? std::move(store) : std::make_shared<MemoryPreferenceStore>()),
      previous_(SetCurrentPreferenceStore(store_)) {}

ScopedPreferenceStore::~ScopedPreferenceStore() { SetCurrentPreferenceStore(std::move(previous_)); }

}  // namespace ew
