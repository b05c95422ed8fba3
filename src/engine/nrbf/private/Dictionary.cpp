// Dictionary layout details, taken from what Mono 6.8's dictionary does.
#include "engine/nrbf/Dictionary.h"

#include <limits>

namespace ew::nrbf {
namespace {

// Bucket counts a dictionary passes through as it grows one Add at a time, as observed.
constexpr int32_t kGrowth[] = {3,      7,      17,      37,      89,      197,     431,      919,
                               1931,   4049,   8419,    17519,   36353,   75431,   156437,   324449,
                               672827, 1395263, 2893249, 5999471, 11998949, 23997907, 47995853};

bool IsPrime(int64_t n) {
    if (n < 2) return false;
    if (n % 2 == 0) return n == 2;
    for (int64_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0) return false;
    }
    return true;
}

constexpr std::string_view kGeneric = "System.Collections.Generic.";

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

int32_t DictionaryHashSize(size_t count) {
    if (count == 0) return 0;
    for (int32_t size : kGrowth) {
        if (count <= static_cast<size_t>(size)) return size;
    }
    // Past the observed sizes the growth rule continues: the next prime at least twice as large,
    // skipping primes p where p - 1 is a multiple of 101.
    int64_t size = kGrowth[std::size(kGrowth) - 1];
    while (static_cast<int64_t>(count) > size) {
        int64_t next = 2 * size;
        if (next >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
        next |= 1;
        while (!IsPrime(next) || (next - 1) % 101 == 0) next += 2;
        size = next;
    }
    return static_cast<int32_t>(size);
}

std::string DictionaryTypeName(std::string_view key, std::string_view value) {
    return std::string(kGeneric) + "Dictionary`2[[" + std::string(key) + "],[" + std::string(value) + "]]";
}

std::string KeyValuePairTypeName(std::string_view key, std::string_view value) {
    return std::string(kGeneric) + "KeyValuePair`2[[" + std::string(key) + "],[" + std::string(value) + "]]";
}

std::string ObjectComparerTypeName(std::string_view key) {
    return std::string(kGeneric) + "ObjectEqualityComparer`1[[" + std::string(key) + "]]";
}

bool IsDictionaryTypeName(std::string_view name) { return StartsWith(name, "System.Collections.Generic.Dictionary`2[["); }

bool IsKnownCollectionTypeName(std::string_view name) {
    return IsDictionaryTypeName(name) || StartsWith(name, "System.Collections.Generic.KeyValuePair`2[[") ||
           StartsWith(name, "System.Collections.Generic.ObjectEqualityComparer`1[[") ||
           StartsWith(name, "System.Collections.Generic.GenericEqualityComparer`1[[") ||
           StartsWith(name, "System.Collections.Generic.EnumEqualityComparer`1[[");
}

}  // namespace ew::nrbf
