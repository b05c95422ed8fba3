// The generic object-graph model of an [MS-NRBF] stream: what the reader produces, what the
// writer consumes, and what the save-file dump prints as JSON. Storage is flat (one vector of
// nodes, one of member values, one text pool) so that large graphs cost a few allocations,
// not one per field. Nodes are addressed by index; a value refers to another node by index.
#pragma once

#include "engine/nrbf/Format.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace ew::nrbf {

inline constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

// Type information of one member (or of an array's elements).
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    uint32_t library = kNoIndex;                    // Class: index into Graph::libraries
    // Writer only: take the class from the runtime class of the value in the first instance
    // written (className/library are the fallback when that value is null), as the platform
    // serializer does for members declared with a class type.
    bool fromValue = false;

    static MemberType Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, kNoIndex, false}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::None, {}, kNoIndex, false}; }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::None, {}, kNoIndex, false}; }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), kNoIndex, false};
    }
    static MemberType Class(std::string name, uint32_t library, bool fromValue = false) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), library, fromValue};
    }
};

// One class record's metadata, shared by every instance written with ClassWithId.
struct ClassInfo {
    std::string name;
    uint32_t library = kNoIndex;  // kNoIndex: a system class (no library record)
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // empty when the record carried no type information
    bool hasTypes = true;

    bool IsSystem() const { return library == kNoIndex; }
    // Index of the member with this name, or kNoIndex.
    uint32_t FindMember(std::string_view member) const;
};

struct ArrayInfo {
    RecordType record = RecordType::BinaryArray;  // BinaryArray or one of the ArraySingle* records
    BinaryArrayType shape = BinaryArrayType::Single;
    std::vector<int32_t> lengths;
    std::vector<int32_t> lowerBounds;  // only for the *Offset shapes
    MemberType element;
};

enum class ValueKind : uint8_t { Null, Primitive, Ref, Inline };

// A member value or array element. Primitive payloads are kept as raw bits; Decimal keeps its
// text in the graph's text pool (offset in `node`, length in `bits`).
struct Value {
    ValueKind kind = ValueKind::Null;
    PrimitiveType type = PrimitiveType::None;
    uint32_t node = kNoIndex;
    uint64_t bits = 0;

    static Value Null() { return {}; }
    static Value Ref(uint32_t node) { return {ValueKind::Ref, PrimitiveType::None, node, 0}; }
    static Value Inline(uint32_t node) { return {ValueKind::Inline, PrimitiveType::None, node, 0}; }
    static Value Bool(bool v) { return {ValueKind::Primitive, PrimitiveType::Boolean, kNoIndex, v ? 1u : 0u}; }
    static Value Int(PrimitiveType t, int64_t v) { return {ValueKind::Primitive, t, kNoIndex, static_cast<uint64_t>(v)}; }
    static Value UInt(PrimitiveType t, uint64_t v) { return {ValueKind::Primitive, t, kNoIndex, v}; }
    static Value Int32(int32_t v) { return Int(PrimitiveType::Int32, v); }
    static Value Single(float v) {
        uint32_t b;
        std::memcpy(&b, &v, 4);
        return {ValueKind::Primitive, PrimitiveType::Single, kNoIndex, b};
    }
    static Value Double(double v) {
        uint64_t b;
        std::memcpy(&b, &v, 8);
        return {ValueKind::Primitive, PrimitiveType::Double, kNoIndex, b};
    }
    static Value Char(char32_t c) { return {ValueKind::Primitive, PrimitiveType::Char, kNoIndex, c}; }

    bool IsNull() const { return kind == ValueKind::Null; }
    bool IsPrimitive() const { return kind == ValueKind::Primitive; }
    bool IsNode() const { return kind == ValueKind::Ref || kind == ValueKind::Inline; }
    int64_t AsInt() const { return static_cast<int64_t>(bits); }
    uint64_t AsUInt() const { return bits; }
    bool AsBool() const { return bits != 0; }
    float AsSingle() const {
        uint32_t b = static_cast<uint32_t>(bits);
        float v;
        std::memcpy(&v, &b, 4);
        return v;
    }
    double AsDouble() const {
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
};

enum class NodeKind : uint8_t { Object, String, Array };

struct Node {
    NodeKind kind = NodeKind::Object;
    int32_t id = 0;             // the id in the stream (negative for value types written inline)
    uint32_t info = kNoIndex;   // Object: index into classes; Array: index into arrays
    uint32_t first = 0;         // Object/Array: first value; String: offset into text
    uint32_t count = 0;         // Object/Array: value count; String: byte length
};

class Graph {
public:
    std::vector<std::string> libraries;
    std::vector<ClassInfo> classes;
    std::vector<ArrayInfo> arrays;
    std::vector<Node> nodes;
    std::vector<Value> values;
    std::string text;            // UTF-8 of every string node and decimal, back to back
    uint32_t root = kNoIndex;    // index of the root node

    // Empties the graph, keeping its memory.
    void Clear();

    // Building. Each returns the new index; member and element slots start null.
    uint32_t AddLibrary(std::string name);
    uint32_t AddClass(ClassInfo info);
    uint32_t AddArrayInfo(ArrayInfo info);
    uint32_t NewObject(uint32_t classIndex);
    uint32_t NewArray(uint32_t arrayIndex, uint32_t elementCount);
    uint32_t NewString(std::string_view utf8);
    Value Decimal(std::string_view text);

    // Reading.
    const Node& At(uint32_t node) const { return nodes[node]; }
    const ClassInfo& ClassOf(uint32_t node) const { return classes[nodes[node].info]; }
    const ArrayInfo& ArrayOf(uint32_t node) const { return arrays[nodes[node].info]; }
    std::string_view StringOf(uint32_t node) const { return {text.data() + nodes[node].first, nodes[node].count}; }
    std::string_view DecimalText(const Value& v) const { return {text.data() + v.node, static_cast<size_t>(v.bits)}; }
    Value& Slot(uint32_t node, uint32_t i) { return values[nodes[node].first + i]; }
    const Value& Slot(uint32_t node, uint32_t i) const { return values[nodes[node].first + i]; }
    // The member with this name of an object node, or nullptr.
    const Value* Member(uint32_t node, std::string_view name) const;
};

}  // namespace ew::nrbf
