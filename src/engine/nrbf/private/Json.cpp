// JSON rendering of the generic object graph, on the engine's JSON writer. Object references
// and array lengths stay on one line so that a dump reads as the records it shows.
#include "engine/nrbf/Json.h"

#include <cmath>

#include "engine/core/Json.h"
#include "engine/core/Utf8.h"

namespace ew::nrbf {
namespace {

// Inline records nested deeper than this print as a note instead.
constexpr int kMaxInlineDepth = 256;

// Prints a graph as one flat list of nodes, with inline records nested inside the value that holds
// them. References are printed as ids and not followed, so cycles between objects do not make the
// output recurse.
class GraphJson {
public:
    GraphJson(const Graph& g, bool pretty) : g_(g), w_(pretty) {}

    std::string Run() {
        std::vector<uint8_t> isInline(g_.nodes.size(), 0);
        // Finds the nodes held inline, which are left out of the top-level list because they print
        // inside their holder. If node 0 holds node 1 inline and refers to string node 2, the list
        // shows 0 and 2, with 1 nested in 0.
        for (const Value& v : g_.values) {
            if (v.kind == ValueKind::Inline && v.node < isInline.size())
                isInline[v.node] = 1;
        }
        w_.BeginObject();
        w_.Key("root");
        NodeId(g_.root);
        w_.Key("objects").BeginArray();
        for (uint32_t n = 0; n < g_.nodes.size(); ++n) {
            if (!isInline[n])
                NodeOut(n, 0);
        }
        w_.EndArray();
        w_.EndObject();
        return w_.str();
    }

private:
    // Takes a node index and prints the id stored in that node. An index out of range, such as an
    // unset root, prints as null.
    void NodeId(uint32_t n) {
        if (n < g_.nodes.size()) {
            w_.Value(g_.nodes[n].id);
        } else {
            w_.Null();
        }
    }

    // JSON has no NaN or infinities; they print as strings so that a dump still shows them.
    template <class F>
    void Float(F v) {
        if (std::isnan(v)) {
            w_.Value("NaN");
        } else if (std::isinf(v)) {
            w_.Value(v > 0 ? "Infinity" : "-Infinity");
        } else {
            w_.Value(v);
        }
    }

    void Primitive(const Value& v) {
        switch (v.type) {
            case PrimitiveType::Boolean:
                w_.Value(v.AsBool());
                break;
            case PrimitiveType::Byte:
            case PrimitiveType::UInt16:
            case PrimitiveType::UInt32:
            case PrimitiveType::UInt64:
                w_.Value(v.AsUInt());
                break;
            case PrimitiveType::Single:
                Float(v.AsSingle());
                break;
            case PrimitiveType::Double:
                Float(v.AsDouble());
                break;
            // The value is a code point, so it is turned into UTF-8 text before it is printed.
            case PrimitiveType::Char: {
                std::string s;
                utf8::Append(s, static_cast<char32_t>(v.bits));
                w_.Value(s);
                break;
            }
            case PrimitiveType::Decimal:
                w_.Value(g_.DecimalText(v));
                break;
            // Covers the signed integers as well as TimeSpan and DateTime, which appear as their
            // raw 64-bit number.
            default:
                w_.Value(v.AsInt());
                break;
        }
    }

    // The depth grows only in the inline case, since that is the one case that prints another
    // node.
    void ValueOut(const Value& v, int depth) {
        switch (v.kind) {
            case ValueKind::Null:
                w_.Null();
                return;
            case ValueKind::Primitive:
                Primitive(v);
                return;
            case ValueKind::Ref:
                // A string reference prints the text itself, to keep members readable. The string
                // node still has its own entry in the list, where its id can be found.
                if (v.node < g_.nodes.size() && g_.nodes[v.node].kind == NodeKind::String) {
                    w_.Value(g_.StringOf(v.node));
                } else {
                    w_.BeginObject(JsonLayout::OneLine).Key("$ref");
                    NodeId(v.node);
                    w_.EndObject();
                }
                return;
            case ValueKind::Inline:
                // Only a hand-built graph can nest inline records without end; decoded ones cannot.
                if (depth >= kMaxInlineDepth || v.node >= g_.nodes.size()) {
                    w_.Value("(nested too deeply)");
                } else {
                    NodeOut(v.node, depth + 1);
                }
                return;
        }
    }

    // Appends what the kind alone leaves open: the element type for primitives and primitive
    // arrays, otherwise the class name if there is one.
    void TypeOut(const MemberType& t) {
        std::string s = BinaryTypeName(t.binaryType);
        if (t.binaryType == BinaryType::Primitive || t.binaryType == BinaryType::PrimitiveArray) {
            s += std::string(" ") + PrimitiveTypeName(t.primitive);
        } else if (!t.className.empty()) {
            s += " " + t.className;
        }
        w_.Value(s);
    }

    // Expects a valid node index; Run and ValueOut check it before calling. node.info indexes
    // classes for an object and arrays for an array, so the kind has to be tested before it is
    // used.
    void NodeOut(uint32_t n, int depth) {
        const nrbf::Node& node = g_.nodes[n];
        w_.BeginObject();
        w_.Field("id", node.id);
        if (node.kind == NodeKind::String) {
            w_.Field("string", g_.StringOf(n));
        } else if (node.kind == NodeKind::Object) {
            const ClassInfo& ci = g_.classes[node.info];
            w_.Field("class", ci.name);
            w_.Key("library");
            if (ci.IsSystem()) {
                w_.Null();
            } else {
                w_.Value(g_.libraries[ci.library]);
            }
            w_.Key("members").BeginObject();
            // Member names and value slots run in parallel: name i belongs to values[first + i].
            for (uint32_t i = 0; i < node.count; ++i) {
                w_.Key(ci.memberNames[i]);
                ValueOut(g_.values[node.first + i], depth);
            }
            w_.EndObject();
        } else {
            const ArrayInfo& ai = g_.arrays[node.info];
            w_.Key("array");
            TypeOut(ai.element);
            // Elements are stored flat whatever the rank, so the lengths are needed to read them:
            // lengths 2 and 3 come with one list of six elements.
            w_.Key("lengths").BeginArray(JsonLayout::OneLine);
            for (int32_t length : ai.lengths)
                w_.Value(length);
            w_.EndArray();
            w_.Key("elements").BeginArray();
            for (uint32_t i = 0; i < node.count; ++i)
                ValueOut(g_.values[node.first + i], depth);
            w_.EndArray();
        }
        w_.EndObject();
    }

    const Graph& g_;
    JsonWriter w_;
};

}  // namespace

std::string RenderJson(const Graph& graph, bool pretty) {
    std::string out = GraphJson(graph, pretty).Run();
    if (pretty)
        out += '\n';
    return out;
}

}  // namespace ew::nrbf
