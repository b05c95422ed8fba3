// The record reader. It walks the stream once, building the flat Graph; member references are
// collected with the offset where they were read and resolved after the last record, so forward
// references, shared objects and cycles all work and an undefined id is reported where it was used.
#include "engine/nrbf/Reader.h"

#include "engine/core/Utf8.h"
#include "engine/nrbf/Error.h"

#include <limits>
#include <unordered_map>

namespace ew::nrbf {
namespace {

// Object ids mapped to node indices: a dense table for the small ids every real stream uses,
// a hash map for the rest.
class IdMap {
public:
    // The dense table covers the ids from -half_ to half_, negative ones included because value
    // types may use them. An input of 800 bytes gives half_ 116 and 233 slots. The size follows
    // from the input length and not from the ids found, so one huge id cannot force a huge table;
    // it goes to the hash map.
    explicit IdMap(size_t inputSize) : half_(static_cast<int64_t>(inputSize / 8 + 16)) {
        dense_.assign(static_cast<size_t>(2 * half_ + 1), kNoIndex);
    }
    // False if the id is taken.
    bool Insert(int32_t id, uint32_t node) {
        uint32_t* slot = Dense(id);
        if (slot) {
            if (*slot != kNoIndex) return false;
            *slot = node;
            return true;
        }
        return sparse_.emplace(id, node).second;
    }
    uint32_t Find(int32_t id) const {
        // Widened to 64 bits before adding, as an id near the limits of int32_t would overflow
        // otherwise.
        int64_t k = static_cast<int64_t>(id) + half_;
        if (k >= 0 && k < static_cast<int64_t>(dense_.size())) return dense_[static_cast<size_t>(k)];
        auto it = sparse_.find(id);
        return it == sparse_.end() ? kNoIndex : it->second;
    }

private:
    uint32_t* Dense(int32_t id) {
        int64_t k = static_cast<int64_t>(id) + half_;
        if (k >= 0 && k < static_cast<int64_t>(dense_.size())) return &dense_[static_cast<size_t>(k)];
        return nullptr;
    }
    int64_t half_;
    std::vector<uint32_t> dense_;
    std::unordered_map<int32_t, uint32_t> sparse_;
};

// A member reference waiting for Resolve: `value` is the slot in the graph's values, `offset` the
// place in the input to name if the id turns out to be undefined. 32 bits are enough for the
// offset because DecodeInto limits the input size.
struct PendingRef {
    uint32_t value;
    uint32_t offset;
};

class Decoder {
public:
    Decoder(std::span<const uint8_t> bytes, Graph& out, const ReadLimits& limits)
        : data_(bytes.data()), size_(bytes.size()), limits_(limits), g_(out), ids_(bytes.size()), metas_(0) {
        // Limits the value slots a stream may claim in proportion to its length. Without it, a
        // record of a few bytes that announces a huge array of nulls would allocate all of it.
        valueBudget_ = limits.valuesAllowance + limits.valuesPerByte * bytes.size();
        g_.Clear();
        // Typical streams hold a node per 12 bytes and a value per 4; growing costs more than this.
        g_.nodes.reserve(bytes.size() / 12 + 8);
        g_.values.reserve(bytes.size() / 4 + 8);
    }

    // The order matters. The root id stands in the header, before its object is defined, so it can
    // be looked up only after the last record; the cycle check follows the node indices that
    // Resolve fills in.
    void Run() {
        ReadHeader();
        for (;;) {
            size_t at = pos_;
            RecordType rt = ReadRecordType();
            if (rt == RecordType::MessageEnd) break;
            if (rt == RecordType::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            Value v = ReadRecordBody(rt, at, 0, /*topLevel=*/true);
            if (!v.IsNode()) Fail(at, std::string("record ") + RecordTypeName(rt) + " is not allowed at top level");
        }
        if (pos_ != size_) Fail(pos_, std::to_string(size_ - pos_) + " trailing bytes after MessageEnd");
        Resolve();
        uint32_t root = ids_.Find(rootId_);
        if (root == kNoIndex) Fail(rootOffset_, "root object id " + std::to_string(rootId_) + " is never defined");
        g_.root = root;
        CheckValueTypeCycles();
    }

private:
    [[noreturn]] void Fail(size_t at, const std::string& problem) const { throw FormatError(at, problem); }

    // Compares with what is left instead of computing pos_ + n, which could wrap for a large n. It
    // relies on pos_ never exceeding size_, so reads must call this before they advance.
    void Need(size_t n) const {
        if (n > size_ - pos_) {
            Fail(pos_, "unexpected end of data (need " + std::to_string(n) + " bytes, " +
                           std::to_string(size_ - pos_) + " left)");
        }
    }
    uint8_t U8() {
        Need(1);
        return data_[pos_++];
    }
    // Puts the little-endian bytes together by shifting, so the result does not depend on the byte
    // order of the machine. The bytes 2A 01 read as uint16_t give 42 + 256 = 298. T has to be
    // unsigned; callers cast to the signed type afterwards.
    template <class T>
    T Fixed() {
        Need(sizeof(T));
        T v = 0;
        for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<T>(v | (static_cast<T>(data_[pos_ + i]) << (8 * i)));
        pos_ += sizeof(T);
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(Fixed<uint32_t>()); }
    // Refuses negative numbers, so callers can convert the result to an unsigned type without a
    // check of their own.
    int32_t Count(const char* what) {
        size_t at = pos_;
        int32_t n = I32();
        if (n < 0) Fail(at, std::string("negative ") + what + " " + std::to_string(n));
        return n;
    }

    // Length-prefixed UTF-8 text; returns a view into the input.
    std::string_view Text() {
        size_t at = pos_;
        uint32_t len = 0;
        // The length comes in groups of seven bits, lowest first, with the high bit marking that
        // more follow: AC 02 gives 44 + (2 << 7) = 300. A fifth byte may contribute just three
        // bits and may not continue, which keeps the length below 2^31 and the shift within range.
        for (int i = 0;; ++i) {
            uint8_t b = U8();
            if (i == 4 && (b & 0xF8) != 0) Fail(at, "string length prefix out of range");
            len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (len > size_ - pos_) Fail(at, "string length " + std::to_string(len) + " exceeds the remaining data");
        // The view points into the input, so text that outlives the decoder must be copied into
        // the graph.
        std::string_view text(reinterpret_cast<const char*>(data_ + pos_), len);
        size_t bad = utf8::FindInvalid(text);
        if (bad != std::string::npos) Fail(pos_ + bad, "invalid UTF-8 in string");
        pos_ += len;
        return text;
    }

    // Checks only that the type is a known one. Whether it may appear at this place is decided by
    // the callers.
    RecordType ReadRecordType() {
        size_t at = pos_;
        uint8_t b = U8();
        if (b > 17 || b == 19 || b == 20) Fail(at, "unknown record type " + std::to_string(b));
        if (b == 18) Fail(at, "unknown record type 18");
        return static_cast<RecordType>(b);
    }

    void ReadHeader() {
        size_t at = pos_;
        if (U8() != 0) Fail(at, "stream does not start with a SerializedStreamHeader record");
        // Kept so that an undefined root can be reported at the header field that names it.
        rootOffset_ = pos_;
        rootId_ = I32();
        I32();  // header id: -1 from the platform serializer, unused when reading
        size_t verAt = pos_;
        int32_t major = I32();
        int32_t minor = I32();
        if (major != 1 || minor != 0) {
            Fail(verAt, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
    }

    // Libraries have an id space of their own, apart from objects, so a library and an object may
    // share a number.
    void ReadLibrary() {
        size_t at = pos_;
        int32_t id = I32();
        std::string_view name = Text();
        if (libraryIds_.count(id)) Fail(at, "library id " + std::to_string(id) + " defined twice");
        libraryIds_.emplace(id, g_.AddLibrary(std::string(name)));
    }

    // Unlike object references, library ids are resolved at once, so the library record has to
    // come before its first use.
    uint32_t LibraryIndex(size_t at, int32_t id) {
        auto it = libraryIds_.find(id);
        if (it == libraryIds_.end()) Fail(at, "undefined library id " + std::to_string(id));
        return it->second;
    }

    PrimitiveType ReadPrimitiveType(bool allowString) {
        size_t at = pos_;
        uint8_t b = U8();
        auto t = static_cast<PrimitiveType>(b);
        if (b > 18 || b == 4 || !(IsValuePrimitive(t) || (allowString && t == PrimitiveType::String))) {
            Fail(at, "invalid primitive type " + std::to_string(b));
        }
        return t;
    }

    // The bytes that follow depend on the kind: a type code for primitives and primitive arrays, a
    // name for a system class, a name and a library id for other classes, and nothing for the
    // rest. Reading too much or too little here would shift everything after it.
    MemberType ReadAdditionalInfo(BinaryType bt) {
        MemberType mt;
        mt.binaryType = bt;
        switch (bt) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: mt.primitive = ReadPrimitiveType(false); break;
            case BinaryType::SystemClass: mt.className = std::string(Text()); break;
            case BinaryType::Class: {
                mt.className = std::string(Text());
                size_t at = pos_;
                mt.library = LibraryIndex(at, I32());
                break;
            }
            default: break;
        }
        return mt;
    }

    BinaryType ReadBinaryType() {
        size_t at = pos_;
        uint8_t b = U8();
        if (b > 7) Fail(at, "invalid binary type " + std::to_string(b));
        return static_cast<BinaryType>(b);
    }

    // Call before allocating. Testing before subtracting keeps the unsigned budget from wrapping
    // around.
    void Spend(size_t at, size_t values) {
        if (values > valueBudget_) Fail(at, "object graph too large for its input size");
        valueBudget_ -= values;
    }

    // The node must already be in the graph, as nodeOffsets_ is grown to match g_.nodes. The
    // offset recorded here lets CheckValueTypeCycles point at a record long after it was read.
    void Register(size_t at, int32_t id, uint32_t node) {
        nodeOffsets_.resize(g_.nodes.size(), 0);
        nodeOffsets_[node] = static_cast<uint32_t>(at);
        if (id == 0) Fail(at, "object id 0 is not valid");
        if (!ids_.Insert(id, node)) Fail(at, "object id " + std::to_string(id) + " defined twice");
    }

    // Single and Double are kept as raw bit patterns, so NaN payloads and negative zero survive.
    // TimeSpan and DateTime are likewise kept as their 64-bit number without interpretation.
    Value ReadPrimitive(PrimitiveType t) {
        switch (t) {
            case PrimitiveType::Boolean: return Value::Bool(U8() != 0);
            case PrimitiveType::Byte: return Value::UInt(t, U8());
            case PrimitiveType::SByte: return Value::Int(t, static_cast<int8_t>(U8()));
            case PrimitiveType::Int16: return Value::Int(t, static_cast<int16_t>(Fixed<uint16_t>()));
            case PrimitiveType::UInt16: return Value::UInt(t, Fixed<uint16_t>());
            case PrimitiveType::Int32: return Value::Int(t, static_cast<int32_t>(Fixed<uint32_t>()));
            case PrimitiveType::UInt32: return Value::UInt(t, Fixed<uint32_t>());
            case PrimitiveType::Single: return Value::UInt(t, Fixed<uint32_t>());
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime: return Value::Int(t, static_cast<int64_t>(Fixed<uint64_t>()));
            case PrimitiveType::UInt64:
            case PrimitiveType::Double: return Value::UInt(t, Fixed<uint64_t>());
            case PrimitiveType::Char: {
                size_t at = pos_;
                std::string_view rest(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
                // A char takes one to four bytes, so its size is known only after decoding. The
                // test for an empty rest keeps the decoder from looking past the end of the input.
                utf8::Step c = rest.empty() ? utf8::Step{0, 0, false} : utf8::Next(rest, 0);
                if (!c.valid) Fail(at, "invalid UTF-8 in char value");
                pos_ += c.length;
                return Value::Char(c.codePoint);
            }
            case PrimitiveType::Decimal: {
                size_t at = pos_;
                std::string_view s = Text();
                if (s.empty()) Fail(at, "empty decimal value");
                // Checks which characters occur, not how they are arranged; the text is stored as
                // it stands and not converted to a number.
                for (char c : s) {
                    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'E' || c == 'e')) {
                        Fail(at, "malformed decimal value");
                    }
                }
                return g_.Decimal(s);
            }
            default: Fail(pos_, std::string("primitive type ") + PrimitiveTypeName(t) + " has no value");
        }
    }

    // Reads the value of one member or element slot, given its declared type, into values[slot].
    void ReadSlot(uint32_t slot, BinaryType binaryType, PrimitiveType primitive, int depth) {
        // A slot declared primitive holds the bare value without a record type byte in front. For
        // other declared types a record follows, and that record decides what is stored; it is not
        // compared with the declaration here.
        if (binaryType == BinaryType::Primitive) {
            g_.values[slot] = ReadPrimitive(primitive);
            return;
        }
        // Repeats only to step over library records, which may stand directly in front of the
        // value that needs them.
        for (;;) {
            size_t at = pos_;
            RecordType rt = ReadRecordType();
            if (rt == RecordType::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            // A member slot takes exactly one value, while these records stand for a run of them.
            // ReadElements handles them before it calls this method.
            if (rt == RecordType::ObjectNullMultiple || rt == RecordType::ObjectNullMultiple256) {
                Fail(at, std::string(RecordTypeName(rt)) + " outside an array");
            }
            if (rt == RecordType::MemberReference) {
                int32_t id = I32();
                Value v;
                v.kind = ValueKind::Ref;
                // Until Resolve runs, `bits` holds the id and `node` is not set. The cast through
                // uint32_t keeps a negative id intact: -3 is stored as 0xFFFFFFFD and read back as
                // -3.
                v.bits = static_cast<uint32_t>(id);
                g_.values[slot] = v;
                pending_.push_back({slot, static_cast<uint32_t>(at)});
                return;
            }
            // Held in a local first, because reading a nested record can add values and move the
            // storage of g_.values.
            Value v = ReadRecordBody(rt, at, depth + 1, false);
            g_.values[slot] = v;
            return;
        }
    }

    // Reads the elements of an array node; `first` is its first value slot.
    void ReadElements(uint32_t first, uint32_t n, const MemberType& type, int depth) {
        if (type.binaryType == BinaryType::Primitive) {
            // Fixed-size elements are checked in one go, so 1000 Int32 values need 4000 bytes
            // before the first is read. Types without a fixed size are checked one by one as they
            // are read.
            int size = PrimitiveSize(type.primitive);
            if (size > 0) Need(static_cast<size_t>(size) * n);
            for (uint32_t i = 0; i < n; ++i) g_.values[first + i] = ReadPrimitive(type.primitive);
            return;
        }
        uint32_t i = 0;
        while (i < n) {
            size_t at = pos_;
            // Looks at the next byte without consuming it, since ReadSlot expects to read the
            // record type itself.
            Need(1);
            uint8_t b = data_[pos_];
            if ((b == static_cast<uint8_t>(RecordType::ObjectNullMultiple) ||
                                 b == static_cast<uint8_t>(RecordType::ObjectNullMultiple256))) {
                ++pos_;
                uint32_t run = b == static_cast<uint8_t>(RecordType::ObjectNullMultiple256)
                                   ? U8()
                                   : static_cast<uint32_t>(Count("null run length"));
                // Compared with the slots left: with n 10 and i 4, a run of 6 fills the array and
                // 7 is refused. The subtraction cannot wrap because i is below n here.
                if (run == 0 || run > n - i) Fail(at, "null run of " + std::to_string(run) + " overruns the array");
                i += run;  // slots already hold null
                continue;
            }
            ReadSlot(first + i, type.binaryType, type.primitive, depth);
            ++i;
        }
    }

    // Takes over `info`, which is why callers copy the element type out before the call. The
    // budget is charged before the node is made, so an excessive length fails without allocating
    // its slots.
    uint32_t NewArrayNode(size_t at, int32_t id, ArrayInfo info, uint64_t total) {
        if (total > std::numeric_limits<uint32_t>::max()) Fail(at, "array too large");
        Spend(at, static_cast<size_t>(total));
        uint32_t ai = g_.AddArrayInfo(std::move(info));
        uint32_t node = g_.NewArray(ai, static_cast<uint32_t>(total));
        g_.nodes[node].id = id;
        Register(at, id, node);
        return node;
    }

    // `at` is the offset of the record's type byte and is used for errors. A class or array
    // becomes a reference at top level and an inline value inside a slot; strings are references
    // in both places. Records that stand for a bare value or null are refused at top level, as
    // they define no object.
    Value ReadRecordBody(RecordType rt, size_t at, int depth, bool topLevel) {
        // Nested records recurse through ReadSlot, which passes depth + 1, so this limit protects
        // the stack.
        if (depth > limits_.maxDepth) Fail(at, "records nested too deeply");
        switch (rt) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                uint32_t node = ReadClass(rt, at, depth);
                return topLevel ? Value::Ref(node) : Value::Inline(node);
            }
            case RecordType::BinaryObjectString: {
                int32_t id = I32();
                std::string_view s = Text();
                uint32_t node = g_.NewString(s);
                g_.nodes[node].id = id;
                Register(at, id, node);
                return Value::Ref(node);
            }
            case RecordType::MemberPrimitiveTyped: {
                if (topLevel) break;
                PrimitiveType t = ReadPrimitiveType(false);
                return ReadPrimitive(t);
            }
            case RecordType::ObjectNull:
                if (topLevel) break;
                return Value::Null();
            case RecordType::ArraySinglePrimitive: {
                int32_t id = I32();
                int32_t n = Count("array length");
                ArrayInfo info;
                info.record = rt;
                info.lengths = {n};
                info.element = MemberType::Primitive(ReadPrimitiveType(false));
                int size = PrimitiveSize(info.element.primitive);
                // Each element takes at least one byte even when its type has no fixed size, so an
                // impossible length is caught before the array is allocated.
                Need(static_cast<size_t>(size > 0 ? size : 1) * static_cast<size_t>(n));
                MemberType element = info.element;
                uint32_t node = NewArrayNode(at, id, std::move(info), static_cast<uint64_t>(n));
                ReadElements(g_.nodes[node].first, static_cast<uint32_t>(n), element, depth);
                return topLevel ? Value::Ref(node) : Value::Inline(node);
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                int32_t id = I32();
                int32_t n = Count("array length");
                ArrayInfo info;
                info.record = rt;
                info.lengths = {n};
                info.element = rt == RecordType::ArraySingleObject ? MemberType::Object() : MemberType::String();
                MemberType element = info.element;
                uint32_t node = NewArrayNode(at, id, std::move(info), static_cast<uint64_t>(n));
                ReadElements(g_.nodes[node].first, static_cast<uint32_t>(n), element, depth);
                return topLevel ? Value::Ref(node) : Value::Inline(node);
            }
            case RecordType::BinaryArray: {
                int32_t id = I32();
                size_t shapeAt = pos_;
                uint8_t shape = U8();
                if (shape > 5) Fail(shapeAt, "invalid array shape " + std::to_string(shape));
                ArrayInfo info;
                info.record = rt;
                info.shape = static_cast<BinaryArrayType>(shape);
                size_t rankAt = pos_;
                int32_t rank = Count("array rank");
                if (rank < 1 || rank > 32) Fail(rankAt, "invalid array rank " + std::to_string(rank));
                bool single = info.shape == BinaryArrayType::Single || info.shape == BinaryArrayType::SingleOffset ||
                              info.shape == BinaryArrayType::Jagged || info.shape == BinaryArrayType::JaggedOffset;
                if (single && rank != 1) Fail(rankAt, "rank " + std::to_string(rank) + " for a single-dimension array");
                uint64_t total = 1;
                for (int32_t r = 0; r < rank; ++r) {
                    int32_t len = Count("array length");
                    info.lengths.push_back(len);
                    // Cannot overflow: the total is at most 2^32 - 1 before the step and a length
                    // is below 2^31, so the product fits in 64 bits and can be tested afterwards.
                    total *= static_cast<uint64_t>(len);
                    if (total > std::numeric_limits<uint32_t>::max()) Fail(rankAt, "array too large");
                }
                // Shapes from 3 upwards are the ones with offsets and carry one lower bound per
                // dimension, placed before the element type.
                if (shape >= 3) {
                    for (int32_t r = 0; r < rank; ++r) info.lowerBounds.push_back(I32());
                }
                info.element = ReadAdditionalInfo(ReadBinaryType());
                MemberType element = info.element;
                uint32_t node = NewArrayNode(at, id, std::move(info), total);
                ReadElements(g_.nodes[node].first, static_cast<uint32_t>(total), element, depth);
                return topLevel ? Value::Ref(node) : Value::Inline(node);
            }
            default: break;
        }
        Fail(at, std::string("record ") + RecordTypeName(rt) + " is not allowed here");
    }

    // A ClassWithId record names an earlier object whose record brought the full description. If
    // object 5 defined a class, a record with id 9 and metadata id 5 is another instance of it and
    // shares the same class index.
    uint32_t ReadClass(RecordType rt, size_t at, int depth) {
        int32_t id = I32();
        uint32_t classIndex;
        if (rt == RecordType::ClassWithId) {
            size_t metaAt = pos_;
            int32_t metaId = I32();
            classIndex = metas_.Find(metaId);
            if (classIndex == kNoIndex) Fail(metaAt, "ClassWithId refers to undefined class id " + std::to_string(metaId));
        } else {
            ClassInfo info;
            info.name = std::string(Text());
            size_t countAt = pos_;
            int32_t count = Count("member count");
            // Each member name takes at least one byte, so a larger count cannot be genuine; the
            // check comes before memory is reserved for it.
            if (static_cast<size_t>(count) > size_ - pos_) Fail(countAt, "member count exceeds the remaining data");
            info.memberNames.reserve(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i) info.memberNames.emplace_back(Text());
            info.hasTypes = rt == RecordType::SystemClassWithMembersAndTypes || rt == RecordType::ClassWithMembersAndTypes;
            if (info.hasTypes) {
                // The stream lists the binary types of all members first and their additional
                // information after that, so the types have to be collected before the second loop
                // can read on.
                std::vector<BinaryType> kinds;
                kinds.reserve(static_cast<size_t>(count));
                for (int32_t i = 0; i < count; ++i) kinds.push_back(ReadBinaryType());
                info.memberTypes.reserve(static_cast<size_t>(count));
                for (int32_t i = 0; i < count; ++i) info.memberTypes.push_back(ReadAdditionalInfo(kinds[i]));
            }
            if (rt == RecordType::ClassWithMembersAndTypes || rt == RecordType::ClassWithMembers) {
                size_t libAt = pos_;
                info.library = LibraryIndex(libAt, I32());
            }
            // An instance is charged once on either path: here along with a new class, or below
            // for ClassWithId. Both come before NewObject creates the slots.
            Spend(at, static_cast<size_t>(count));
            classIndex = g_.AddClass(std::move(info));
            // Entered before the members are read, so that a nested instance of the same class can
            // already refer to it by ClassWithId.
            if (id == 0 || !metas_.Insert(id, classIndex)) Fail(at, "class id " + std::to_string(id) + " is not valid");
        }
        const ClassInfo& ci = g_.classes[classIndex];
        uint32_t count = static_cast<uint32_t>(ci.memberNames.size());
        if (rt == RecordType::ClassWithId) Spend(at, count);
        uint32_t node = g_.NewObject(classIndex);
        g_.nodes[node].id = id;
        Register(at, id, node);
        uint32_t first = g_.nodes[node].first;
        for (uint32_t i = 0; i < count; ++i) {
            // Index afresh each time: reading a nested record may add classes and move the vector.
            const ClassInfo& c = g_.classes[classIndex];
            if (c.hasTypes) {
                // With type information, a primitive member is a bare value. Without it, the else
                // branch reads each member as a complete record that names its own type.
                ReadSlot(first + i, c.memberTypes[i].binaryType, c.memberTypes[i].primitive, depth);
            } else {
                ReadSlot(first + i, BinaryType::Object, PrimitiveType::None, depth);
            }
        }
        return node;
    }

    // Turns the stored ids into node indices once all objects are known. The recorded offset makes
    // an error point at the reference, not at the end of the stream.
    void Resolve() {
        for (const PendingRef& p : pending_) {
            Value& v = g_.values[p.value];
            int32_t id = static_cast<int32_t>(static_cast<uint32_t>(v.bits));
            uint32_t node = ids_.Find(id);
            if (node == kNoIndex) Fail(p.offset, "reference to undefined object id " + std::to_string(id));
            v.node = node;
            v.bits = 0;
        }
    }

    // A value type can only be held by value, so a chain of value-type records that leads back to
    // itself (possible only through member references) has no meaning and is refused.
    void CheckValueTypeCycles() {
        std::vector<uint8_t> isInline(g_.nodes.size(), 0);
        bool refToInline = false;
        for (const Value& v : g_.values) {
            if (v.kind == ValueKind::Inline) isInline[v.node] = 1;
        }
        // Depends on Resolve having set the nodes. Inline values alone cannot form a cycle here,
        // because the reader makes a new node for each; only a reference to an inline node can
        // close one, so most of the work is skipped when there is none.
        for (const PendingRef& p : pending_) {
            if (isInline[g_.values[p.value].node]) refToInline = true;
        }
        if (!refToInline) return;
        // Iterative depth-first search over value edges: 0 new, 1 on the stack, 2 done.
        std::vector<uint8_t> state(g_.nodes.size(), 0);
        std::vector<std::pair<uint32_t, uint32_t>> stack;
        for (uint32_t start = 0; start < g_.nodes.size(); ++start) {
            if (!isInline[start] || state[start]) continue;
            stack.push_back({start, 0});
            state[start] = 1;
            while (!stack.empty()) {
                // Both names refer to the entry on the stack, so advancing `next` is remembered
                // and the node resumes at its following value after a child is done. They must not
                // be used after push_back, which may move the stack.
                auto& [node, next] = stack.back();
                const Node& n = g_.nodes[node];
                if (n.kind == NodeKind::String || next >= n.count) {
                    state[node] = 2;
                    stack.pop_back();
                    continue;
                }
                const Value& v = g_.values[n.first + next++];
                // The walk passes through inline nodes only. A cycle that goes through a top-level
                // object is ordinary and is left alone.
                if (!v.IsNode() || !isInline[v.node]) continue;
                // State 1 means the node is still on the stack, so the walk has come back to a
                // record that contains it. A record with id 7 whose member refers to 7 is the
                // shortest case.
                if (state[v.node] == 1) {
                    Fail(nodeOffsets_[v.node], "reference cycle through value type record id " +
                                                   std::to_string(g_.nodes[v.node].id));
                }
                if (state[v.node] == 0) {
                    state[v.node] = 1;
                    stack.push_back({v.node, 0});
                }
            }
        }
    }

    // Borrowed from the caller; the input has to stay in place until Run returns.
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    ReadLimits limits_;
    size_t valueBudget_ = 0;
    Graph& g_;
    IdMap ids_;
    // Maps the id of the object that introduced a class to the class index. It is separate from
    // ids_, which maps the same id to the node.
    IdMap metas_;
    std::unordered_map<int32_t, uint32_t> libraryIds_;
    std::vector<PendingRef> pending_;
    std::vector<uint32_t> nodeOffsets_;
    int32_t rootId_ = 0;
    size_t rootOffset_ = 0;
};

}  // namespace

void DecodeInto(std::span<const uint8_t> bytes, Graph& out, const ReadLimits& limits) {
    // Offsets are stored in 32 bits in PendingRef and nodeOffsets_, and this limit keeps them from
    // being cut off.
    if (bytes.size() > 0x7FFFFFFFu) throw FormatError(0, "input larger than 2 GiB");
    // The constructor clears `out` before reading. If Run throws, `out` holds what was read up to
    // the error, possibly with unresolved references, and should not be used.
    Decoder d(bytes, out, limits);
    d.Run();
}

Graph Decode(std::span<const uint8_t> bytes, const ReadLimits& limits) {
    Graph g;
    DecodeInto(bytes, g, limits);
    return g;
}

}  // namespace ew::nrbf
