// A plain element tree, the form in which XML documents pass between the file backend and the
// object serialiser. Keeping the tree our own keeps the XML library out of every header: only
// private/backend_pugixml.cpp sees it.
//
// An element holds its name, its character data (text and CDATA sections joined, as the file has
// them) and its child elements in document order. Attributes, comments and processing
// instructions carry nothing the serialiser reads, so the tree leaves them out.
#pragma once

#include <string>
#include <vector>

namespace ew {

struct XmlElement {
    std::string name;
    std::string text;
    std::vector<XmlElement> children;
    int line = 0;  // where the element starts in the file it was read from; 0 for made elements
};

}  // namespace ew
