// How the platform's generic dictionary stores itself: the bucket count it reaches when filled
// one Add at a time from empty (its serialised "HashSize"; the platform reads a dictionary with
// HashSize 0 as empty, so this must be right), and the type names of the dictionary, its pairs
// and its default comparer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ew::nrbf {

// Bucket count of a dictionary after `count` Adds from empty; 0 for an empty one.
int32_t DictionaryHashSize(size_t count);

// Generic type names; the arguments are assembly-qualified type names ("WorldPos, Assembly-CSharp, ...").
std::string DictionaryTypeName(std::string_view key, std::string_view value);
std::string KeyValuePairTypeName(std::string_view key, std::string_view value);
// The default comparer of a key type that has no equality interface of its own.
std::string ObjectComparerTypeName(std::string_view key);

// True for the system class names the mapping layer understands (dictionaries, their pairs and
// comparers); every other system class in a stream is refused.
bool IsDictionaryTypeName(std::string_view name);
bool IsKnownCollectionTypeName(std::string_view name);

}  // namespace ew::nrbf
