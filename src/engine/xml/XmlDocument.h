// Reading and writing whole XML documents as element trees.
//
// ParseXmlDocument takes the bytes of a file (UTF-8, an optional XML declaration) and answers the
// root element, or an error naming the line and what is wrong. It never expands entities other
// than the five predefined ones and character references, so a document cannot grow on reading,
// and it refuses elements nested deeper than kMaxXmlDepth (the tree is walked recursively, and
// none of our data is deeper than a few levels).
//
// WriteXmlDocument prints a tree with an XML declaration and two-space indentation; what it
// prints parses back to the same tree (line numbers aside).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/xml/XmlElement.h"

namespace ew {

inline constexpr int kMaxXmlDepth = 64;

struct XmlParseResult {
    std::optional<XmlElement> root;
    std::string error;  // "line N: what is wrong" when there is no root
};

XmlParseResult ParseXmlDocument(std::string_view bytes);
std::string WriteXmlDocument(const XmlElement& root);

}  // namespace ew
