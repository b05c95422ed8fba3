// The XML file backend on pugixml: turns bytes into our element tree and back.
//
// pugixml is lenient where our files must not be: it accepts several top-level elements and
// drops text beside the root, so documents are parsed as fragments and both are checked here. It also writes a carriage
// return inside text as a raw byte, which any reader turns into a line feed; the printed document therefore has each
// one replaced by a character reference, so text survives a round trip unchanged.
#include <algorithm>
#include <cstddef>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xml/XmlDocument.h"

namespace ew {
namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsXmlSpace);
}

// Maps byte offsets in the parsed buffer to line numbers (1-based).
class LineIndex {
public:
    explicit LineIndex(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n')
                breaks_.push_back(i);
    }
    int LineOf(std::ptrdiff_t offset) const {
        if (offset < 0)
            return 0;
        auto it = std::lower_bound(breaks_.begin(), breaks_.end(), static_cast<std::size_t>(offset));
        return static_cast<int>(it - breaks_.begin()) + 1;
    }

private:
    std::vector<std::size_t> breaks_;
};

struct Converter {
    const LineIndex& lines;
    std::string error;

    bool Convert(const pugi::xml_node& node, XmlElement& out, int depth) {
        out.name = node.name();
        out.line = lines.LineOf(node.offset_debug());
        if (depth > kMaxXmlDepth) {
            error = "line " + std::to_string(out.line) + ": elements are nested deeper than " +
                    std::to_string(kMaxXmlDepth) + " levels";
            return false;
        }
        for (const pugi::xml_node& child : node.children()) {
            switch (child.type()) {
                case pugi::node_pcdata:
                case pugi::node_cdata:
                    out.text += child.value();
                    break;
                case pugi::node_element:
                    out.children.emplace_back();
                    if (!Convert(child, out.children.back(), depth + 1))
                        return false;
                    break;
                default:  // comments, processing instructions: nothing we read
                    break;
            }
        }
        return true;
    }
};

void Build(pugi::xml_node node, const XmlElement& element) {
    if (!element.text.empty())
        node.append_child(pugi::node_pcdata).set_value(element.text.c_str());
    for (const XmlElement& child : element.children)
        Build(node.append_child(child.name.c_str()), child);
}

}  // namespace

XmlParseResult ParseXmlDocument(std::string_view bytes) {
    XmlParseResult result;
    LineIndex lines(bytes);
    pugi::xml_document doc;
    // as a fragment, so that text beside the root stays in the tree and can be refused
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
    pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_auto);
    if (!parsed) {
        result.error =
            "line " + std::to_string(lines.LineOf(parsed.offset)) + ": malformed XML (" + parsed.description() + ")";
        return result;
    }
    pugi::xml_node root;
    for (const pugi::xml_node& node : doc.children()) {
        const int line = lines.LineOf(node.offset_debug());
        if (node.type() == pugi::node_element) {
            if (root) {
                result.error = "line " + std::to_string(line) + ": a second root element <" + node.name() + ">";
                return result;
            }
            root = node;
        } else if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) && !IsBlank(node.value())) {
            result.error = "line " + std::to_string(line) + ": text outside the root element";
            return result;
        }
    }
    if (!root) {
        result.error = "line 1: no root element";
        return result;
    }
    Converter converter{lines, {}};
    XmlElement tree;
    if (!converter.Convert(root, tree, 1)) {
        result.error = std::move(converter.error);
        return result;
    }
    result.root = std::move(tree);
    return result;
}

std::string WriteXmlDocument(const XmlElement& root) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    Build(doc.append_child(root.name.c_str()), root);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    std::string printed = out.str();
    std::string escaped;
    escaped.reserve(printed.size());
    for (char c : printed) {
        if (c == '\r')
            escaped += "&#13;";
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace ew
