// JSON rendering of the generic object graph.
#include "engine/nrbf/Json.h"

#include "engine/nrbf/private/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ew::nrbf {
namespace {

class JsonWriter {
public:
    JsonWriter(const Graph& g, bool pretty) : g_(g), pretty_(pretty) {}

    std::string Run() {
        std::vector<uint8_t> isInline(g_.nodes.size(), 0);
        for (const Value& v : g_.values) {
            if (v.kind == ValueKind::Inline && v.node < isInline.size()) isInline[v.node] = 1;
        }
        out_ += "{";
        Line(1);
        Key("root");
        out_ += g_.root < g_.nodes.size() ? std::to_string(g_.nodes[g_.root].id) : "null";
        out_ += ",";
        Line(1);
        Key("objects");
        out_ += "[";
        bool first = true;
        for (uint32_t n = 0; n < g_.nodes.size(); ++n) {
            if (isInline[n]) continue;
            if (!first) out_ += ",";
            first = false;
            Line(2);
            Node(n, 2);
        }
        Line(1);
        out_ += "]";
        Line(0);
        out_ += "}";
        if (pretty_) out_ += "\n";
        return std::move(out_);
    }

private:
    void Line(int depth) {
        if (!pretty_) return;
        out_ += "\n";
        out_.append(static_cast<size_t>(depth) * 2, ' ');
    }
    void Key(std::string_view k) {
        Quoted(k);
        out_ += pretty_ ? ": " : ":";
    }
    void Quoted(std::string_view s) {
        out_ += '"';
        for (unsigned char c : s) {
            switch (c) {
                case '"': out_ += "\\\""; break;
                case '\\': out_ += "\\\\"; break;
                case '\n': out_ += "\\n"; break;
                case '\r': out_ += "\\r"; break;
                case '\t': out_ += "\\t"; break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out_ += buf;
                    } else {
                        out_ += static_cast<char>(c);
                    }
            }
        }
        out_ += '"';
    }
    template <class T>
    void Number(T v) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    template <class F>
    void Float(F v) {
        if (std::isnan(v)) {
            out_ += "\"NaN\"";
        } else if (std::isinf(v)) {
            out_ += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        } else {
            Number(v);
        }
    }

    void Primitive(const Value& v) {
        switch (v.type) {
            case PrimitiveType::Boolean: out_ += v.AsBool() ? "true" : "false"; break;
            case PrimitiveType::Byte:
            case PrimitiveType::UInt16:
            case PrimitiveType::UInt32:
            case PrimitiveType::UInt64: Number(v.AsUInt()); break;
            case PrimitiveType::Single: Float(v.AsSingle()); break;
            case PrimitiveType::Double: Float(v.AsDouble()); break;
            case PrimitiveType::Char: {
                std::string s;
                detail::AppendUtf8(s, static_cast<char32_t>(v.bits));
                Quoted(s);
                break;
            }
            case PrimitiveType::Decimal: Quoted(g_.DecimalText(v)); break;
            default: Number(v.AsInt()); break;
        }
    }

    void ValueOut(const Value& v, int depth) {
        switch (v.kind) {
            case ValueKind::Null: out_ += "null"; return;
            case ValueKind::Primitive: Primitive(v); return;
            case ValueKind::Ref:
                if (v.node < g_.nodes.size() && g_.nodes[v.node].kind == NodeKind::String) {
                    Quoted(g_.StringOf(v.node));
                } else {
                    out_ += pretty_ ? "{\"$ref\": " : "{\"$ref\":";
                    out_ += v.node < g_.nodes.size() ? std::to_string(g_.nodes[v.node].id) : "null";
                    out_ += "}";
                }
                return;
            case ValueKind::Inline:
                // Only a hand-built graph can nest inline records without end; decoded ones cannot.
                if (depth > 512 || v.node >= g_.nodes.size()) {
                    out_ += "\"(nested too deeply)\"";
                } else {
                    Node(v.node, depth);
                }
                return;
        }
    }

    void TypeOut(const MemberType& t) {
        std::string s = BinaryTypeName(t.binaryType);
        if (t.binaryType == BinaryType::Primitive || t.binaryType == BinaryType::PrimitiveArray) {
            s += std::string(" ") + PrimitiveTypeName(t.primitive);
        } else if (!t.className.empty()) {
            s += " " + t.className;
        }
        Quoted(s);
    }

    void Node(uint32_t n, int depth) {
        const nrbf::Node& node = g_.nodes[n];
        out_ += "{";
        Line(depth + 1);
        Key("id");
        Number(node.id);
        out_ += ",";
        Line(depth + 1);
        if (node.kind == NodeKind::String) {
            Key("string");
            Quoted(g_.StringOf(n));
        } else if (node.kind == NodeKind::Object) {
            const ClassInfo& ci = g_.classes[node.info];
            Key("class");
            Quoted(ci.name);
            out_ += ",";
            Line(depth + 1);
            Key("library");
            if (ci.IsSystem()) {
                out_ += "null";
            } else {
                Quoted(g_.libraries[ci.library]);
            }
            out_ += ",";
            Line(depth + 1);
            Key("members");
            out_ += "{";
            for (uint32_t i = 0; i < node.count; ++i) {
                if (i) out_ += ",";
                Line(depth + 2);
                Key(ci.memberNames[i]);
                ValueOut(g_.values[node.first + i], depth + 2);
            }
            if (node.count) Line(depth + 1);
            out_ += "}";
        } else {
            const ArrayInfo& ai = g_.arrays[node.info];
            Key("array");
            TypeOut(ai.element);
            out_ += ",";
            Line(depth + 1);
            Key("lengths");
            out_ += "[";
            for (size_t i = 0; i < ai.lengths.size(); ++i) {
                if (i) out_ += ",";
                Number(ai.lengths[i]);
            }
            out_ += "],";
            Line(depth + 1);
            Key("elements");
            out_ += "[";
            for (uint32_t i = 0; i < node.count; ++i) {
                if (i) out_ += ",";
                Line(depth + 2);
                ValueOut(g_.values[node.first + i], depth + 2);
            }
            if (node.count) Line(depth + 1);
            out_ += "]";
        }
        Line(depth);
        out_ += "}";
    }

    const Graph& g_;
    bool pretty_;
    std::string out_;
};

}  // namespace

std::string RenderJson(const Graph& graph, bool pretty) {
    JsonWriter w(graph, pretty);
    return w.Run();
}

}  // namespace ew::nrbf
