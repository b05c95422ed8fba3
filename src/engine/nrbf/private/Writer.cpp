// The record writer. See Writer.h for the layout rules it reproduces.
#include "engine/nrbf/Writer.h"

#include "engine/core/Utf8.h"
#include "engine/nrbf/Error.h"

namespace ew::nrbf {
namespace {

// Turns a graph into one stream, breadth first. Run takes nodes from a queue; writing a node's
// values assigns ids and appends newly referenced objects and arrays to that queue, while strings
// and inline nodes are written on the spot. Ids depend on the exact order of these calls, so
// moving one changes the output. Run does not reset the id tables, so an Encoder serves for one
// run.
class Encoder {
public:
    Encoder(const Graph& g, std::vector<uint8_t>& out)
        : g_(g), out_(out), nodeIds_(g.nodes.size(), 0), classIds_(g.classes.size(), 0),
          resolved_(g.classes.size()), libraryIds_(g.libraries.size(), 0) {}

    void Run() {
        // Checked before the buffer is cleared, so a graph without a root leaves the caller's
        // bytes untouched. Errors found later leave a partly written buffer.
        if (g_.root >= g_.nodes.size()) throw MappingError("graph has no root");
        out_.clear();
        // Only a size estimate to cut down on reallocations; the buffer still grows when it is
        // exceeded.
        out_.reserve(64 + g_.values.size() * 6 + g_.text.size());
        int32_t rootId = next_++;
        nodeIds_[g_.root] = rootId;
        // The root counts as the object looked up last, so a reference to it as the very first
        // lookup costs no id.
        last_ = g_.root;
        U8(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
        queue_.push_back(g_.root);
        // Indexed rather than iterated because writing a node can push onto the queue and
        // reallocate it.
        for (size_t head = 0; head < queue_.size(); ++head) {
            uint32_t n = queue_[head];
            const Node& node = g_.nodes[n];
            switch (node.kind) {
                case NodeKind::Object: WriteClass(n, nodeIds_[n]); break;
                case NodeKind::Array: WriteArray(n, nodeIds_[n]); break;
                case NodeKind::String: WriteString(n, nodeIds_[n]); break;
            }
        }
        U8(static_cast<uint8_t>(RecordType::MessageEnd));
    }

private:
    void U8(uint8_t b) { out_.push_back(b); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    // Integers are stored low byte first on any host; through I32, -1 becomes FF FF FF FF.
    void U32(uint32_t v) {
        size_t n = out_.size();
        out_.resize(n + 4);
        uint8_t* p = out_.data() + n;
        for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void U64(uint64_t v) {
        size_t n = out_.size();
        out_.resize(n + 8);
        uint8_t* p = out_.data() + n;
        for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
    // The prefix is the length in bytes, not characters, in groups of seven bits with the lowest
    // first; the high bit marks that another byte follows. A length of 300 is written as AC 02.
    void Text(std::string_view s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        while (n >= 0x80) {
            U8(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<uint8_t>(n));
        out_.insert(out_.end(), s.begin(), s.end());
    }

    const Node& CheckedNode(uint32_t n) const {
        if (n >= g_.nodes.size()) throw MappingError("graph value refers to a missing node");
        return g_.nodes[n];
    }

    // The platform's id generator: a new object gets the next id; a known object costs an id
    // too unless it is the object looked up last.
    int32_t LookUp(uint32_t n, bool* isNew) {
        // Zero means no id yet, which works because next_ starts at 1. With next_ at 2, looking up
        // A, B, A, A gives 2, 3, 2, 2: the third lookup uses up id 4, the fourth is free, and the
        // next new object gets 5.
        int32_t id = nodeIds_[n];
        if (id != 0) {
            if (n != last_) ++next_;
            *isNew = false;
        } else {
            id = next_++;
            nodeIds_[n] = id;
            *isNew = true;
        }
        last_ = n;
        return id;
    }

    // Writes the library record at the current position the first time a library is needed. It
    // must therefore run before the first byte of the record that names the library, or it would
    // land in the middle of that record.
    void EnsureLibrary(uint32_t lib) {
        if (lib == kNoIndex) return;
        if (lib >= g_.libraries.size()) throw MappingError("graph refers to a missing library");
        if (libraryIds_[lib] != 0) return;
        int32_t id = next_++;
        libraryIds_[lib] = id;
        U8(static_cast<uint8_t>(RecordType::BinaryLibrary));
        I32(id);
        Text(g_.libraries[lib]);
    }

    // Writes the value alone, with no type tag, so the reader must already know the type from the
    // class, the array or a preceding tag.
    void WritePrimitiveRaw(PrimitiveType t, const Value& v) {
        switch (t) {
            case PrimitiveType::Boolean: U8(v.bits ? 1 : 0); break;
            case PrimitiveType::Byte:
            case PrimitiveType::SByte: U8(static_cast<uint8_t>(v.bits)); break;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
                U8(static_cast<uint8_t>(v.bits));
                U8(static_cast<uint8_t>(v.bits >> 8));
                break;
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
            case PrimitiveType::Single: U32(static_cast<uint32_t>(v.bits)); break;
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::Double:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime: U64(v.bits); break;
            // The character goes out as its bare UTF-8 bytes, one or more, without a length
            // prefix.
            case PrimitiveType::Char: {
                std::string s;
                utf8::Append(s, static_cast<char32_t>(v.bits));
                out_.insert(out_.end(), s.begin(), s.end());
                break;
            }
            case PrimitiveType::Decimal: Text(g_.DecimalText(v)); break;
            default: throw MappingError(std::string("cannot write a primitive of type ") + PrimitiveTypeName(t));
        }
    }

    void WriteAdditionalInfo(const MemberType& t) {
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: U8(static_cast<uint8_t>(t.primitive)); break;
            case BinaryType::SystemClass: Text(t.className); break;
            case BinaryType::Class:
                Text(t.className);
                // EnsureLibrary must have run for this library already; otherwise the id written
                // here would be 0.
                I32(libraryIds_[t.library]);
                break;
            default: break;
        }
    }

    void WriteString(uint32_t n, int32_t id) {
        U8(static_cast<uint8_t>(RecordType::BinaryObjectString));
        I32(id);
        Text(g_.StringOf(n));
    }

    // A member or element that is not written raw.
    void WriteRecordValue(const Value& v) {
        switch (v.kind) {
            case ValueKind::Null: U8(static_cast<uint8_t>(RecordType::ObjectNull)); return;
            case ValueKind::Primitive:
                U8(static_cast<uint8_t>(RecordType::MemberPrimitiveTyped));
                U8(static_cast<uint8_t>(v.type));
                WritePrimitiveRaw(v.type, v);
                return;
            case ValueKind::Ref: {
                // The range check has to come first, because LookUp indexes nodeIds_ without one.
                const Node& node = CheckedNode(v.node);
                bool isNew = false;
                int32_t id = LookUp(v.node, &isNew);
                // A new string is written in place under its id. A new object or array is only
                // queued, and its reference goes out ahead of its record.
                if (node.kind == NodeKind::String && isNew) {
                    WriteString(v.node, id);
                    return;
                }
                if (isNew) queue_.push_back(v.node);
                U8(static_cast<uint8_t>(RecordType::MemberReference));
                I32(id);
                return;
            }
            case ValueKind::Inline: {
                const Node& node = CheckedNode(v.node);
                // Inline nodes use the shared counter but are written with the negated id: with
                // next_ at 5, the id is -5 and the next one handed out is 6. The id is not stored
                // in nodeIds_, so a node that is inlined twice is written twice.
                int32_t id = -(next_++);
                if (node.kind == NodeKind::Object) {
                    WriteClass(v.node, id);
                } else if (node.kind == NodeKind::Array) {
                    WriteArray(v.node, id);
                } else {
                    WriteString(v.node, id);
                }
                return;
            }
        }
    }

    void WriteSlot(const Value& v, const MemberType& t) {
        if (t.binaryType == BinaryType::Primitive) {
            // Raw slots have no way to express null or a reference. The slot's declared type
            // decides the width, and the value's own type is not consulted.
            if (!v.IsPrimitive()) throw MappingError("a primitive member holds no primitive value");
            WritePrimitiveRaw(t.primitive, v);
            return;
        }
        WriteRecordValue(v);
    }

    // Settles a member type marked fromValue. If the value is an object, its actual class replaces
    // the declared type; a null, a primitive, a string or an array keeps the declared type.
    MemberType ResolveType(const MemberType& declared, const Value& v) const {
        if (!declared.fromValue || !v.IsNode()) {
            MemberType t = declared;
            t.fromValue = false;
            return t;
        }
        const Node& node = CheckedNode(v.node);
        if (node.kind != NodeKind::Object) {
            MemberType t = declared;
            t.fromValue = false;
            return t;
        }
        const ClassInfo& ci = g_.classes[node.info];
        return ci.IsSystem() ? MemberType::SystemClass(ci.name) : MemberType::Class(ci.name, ci.library);
    }

    void WriteClass(uint32_t n, int32_t id) {
        const Node& node = g_.nodes[n];
        const uint32_t c = node.info;
        const ClassInfo& ci = g_.classes[c];
        // Only the first instance of a class carries the names and types. Later ones name that
        // instance's id and go straight to their values.
        if (classIds_[c] != 0) {
            U8(static_cast<uint8_t>(RecordType::ClassWithId));
            I32(id);
            I32(classIds_[c]);
        } else {
            std::vector<MemberType>& types = resolved_[c];
            if (ci.hasTypes) {
                if (ci.memberTypes.size() != ci.memberNames.size()) throw MappingError("class " + ci.name + ": member types do not match member names");
                types.reserve(ci.memberTypes.size());
                // Types are resolved from the first instance's values and kept in resolved_, so
                // every later instance is written against the same types.
                for (uint32_t i = 0; i < node.count; ++i) types.push_back(ResolveType(ci.memberTypes[i], g_.values[node.first + i]));
            }
            // The class's own library and those of its members all go out before the class record
            // begins.
            EnsureLibrary(ci.library);
            for (const MemberType& t : types) {
                if (t.binaryType == BinaryType::Class) EnsureLibrary(t.library);
            }
            RecordType rt = ci.IsSystem()
                                ? (ci.hasTypes ? RecordType::SystemClassWithMembersAndTypes : RecordType::SystemClassWithMembers)
                                : (ci.hasTypes ? RecordType::ClassWithMembersAndTypes : RecordType::ClassWithMembers);
            U8(static_cast<uint8_t>(rt));
            I32(id);
            Text(ci.name);
            I32(static_cast<int32_t>(ci.memberNames.size()));
            for (const std::string& m : ci.memberNames) Text(m);
            if (ci.hasTypes) {
                // All type tags come first, then all the extra details, so the two loops cannot be
                // merged.
                for (const MemberType& t : types) U8(static_cast<uint8_t>(t.binaryType));
                for (const MemberType& t : types) WriteAdditionalInfo(t);
            }
            if (!ci.IsSystem()) I32(libraryIds_[ci.library]);
            // Set before the members are written, so an inline member of this same class finds the
            // definition already made and refers back to it.
            classIds_[c] = id;
        }
        // resolved_ is sized once in the constructor, so this reference stays valid while inline
        // members recurse into WriteClass.
        const std::vector<MemberType>& types = resolved_[c];
        const bool typed = ci.hasTypes;
        for (uint32_t i = 0; i < node.count; ++i) {
            const Value& v = g_.values[node.first + i];
            if (typed) {
                WriteSlot(v, types[i]);
            } else {
                // Without declared types each value needs its own record, so even primitives carry
                // a type tag here.
                WriteRecordValue(v);
            }
        }
    }

    void WriteElements(const Node& node, const MemberType& element) {
        if (element.binaryType == BinaryType::Primitive) {
            for (uint32_t i = 0; i < node.count; ++i) WriteSlot(g_.values[node.first + i], element);
            return;
        }
        // Consecutive nulls collapse into one record: one null is a plain ObjectNull, 2 to 255 use
        // a one-byte count, and 256 or more a four-byte count. Class members are not collapsed
        // this way.
        uint32_t i = 0;
        while (i < node.count) {
            const Value& v = g_.values[node.first + i];
            if (!v.IsNull()) {
                WriteRecordValue(v);
                ++i;
                continue;
            }
            uint32_t run = 1;
            while (i + run < node.count && g_.values[node.first + i + run].IsNull()) ++run;
            if (run == 1) {
                U8(static_cast<uint8_t>(RecordType::ObjectNull));
            } else if (run < 256) {
                U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
                U8(static_cast<uint8_t>(run));
            } else {
                U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
                I32(static_cast<int32_t>(run));
            }
            i += run;
        }
    }

    void WriteArray(uint32_t n, int32_t id) {
        const Node& node = g_.nodes[n];
        const ArrayInfo& ai = g_.arrays[node.info];
        switch (ai.record) {
            case RecordType::ArraySinglePrimitive:
                U8(static_cast<uint8_t>(ai.record));
                I32(id);
                I32(static_cast<int32_t>(node.count));
                U8(static_cast<uint8_t>(ai.element.primitive));
                break;
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                U8(static_cast<uint8_t>(ai.record));
                I32(id);
                I32(static_cast<int32_t>(node.count));
                break;
            default: {
                // Has to precede the array record, since WriteAdditionalInfo writes this library's
                // id inside it.
                if (ai.element.binaryType == BinaryType::Class) EnsureLibrary(ai.element.library);
                U8(static_cast<uint8_t>(RecordType::BinaryArray));
                I32(id);
                U8(static_cast<uint8_t>(ai.shape));
                // A copy, so that filling in the single length for a graph that lists none does
                // not alter the graph.
                std::vector<int32_t> lengths = ai.lengths;
                if (lengths.empty()) lengths.push_back(static_cast<int32_t>(node.count));
                I32(static_cast<int32_t>(lengths.size()));
                for (int32_t len : lengths) I32(len);
                // Shapes numbered 3 and up carry one lower bound per dimension; bounds missing
                // from the graph are written as 0.
                if (static_cast<uint8_t>(ai.shape) >= 3) {
                    for (size_t r = 0; r < lengths.size(); ++r) I32(r < ai.lowerBounds.size() ? ai.lowerBounds[r] : 0);
                }
                U8(static_cast<uint8_t>(ai.element.binaryType));
                WriteAdditionalInfo(ai.element);
                break;
            }
        }
        // Elements are one flat run of node.count values whatever the rank, so a run of nulls may
        // cross from one row into the next.
        WriteElements(node, ai.element);
    }

    const Graph& g_;
    std::vector<uint8_t>& out_;
    std::vector<int32_t> nodeIds_;
    std::vector<int32_t> classIds_;
    std::vector<std::vector<MemberType>> resolved_;
    std::vector<int32_t> libraryIds_;
    std::vector<uint32_t> queue_;
    // One counter serves objects, inline nodes and libraries, so writing a library shifts the ids
    // of everything after it.
    int32_t next_ = 1;
    uint32_t last_ = kNoIndex;
};

}  // namespace

// Replaces what the buffer held rather than appending, so one buffer can be reused across calls.
void EncodeInto(const Graph& graph, std::vector<uint8_t>& out) {
    Encoder e(graph, out);
    e.Run();
}

std::vector<uint8_t> Encode(const Graph& graph) {
    std::vector<uint8_t> out;
    EncodeInto(graph, out);
    return out;
}

}  // namespace ew::nrbf
