// Building and lookup helpers of the generic object graph.
#include "engine/nrbf/Graph.h"

#include <stdexcept>

namespace ew::nrbf {

// Builds and queries a graph kept in flat vectors, where an index stands in for a pointer.
// Libraries and classes are added first, since a new object takes its slot count from its class;
// each node then claims a run at the end of the values or text pool. A member's position in its
// class is also its offset in the object's run, which is how lookup by name finds a slot. The name
// search is linear and the first match wins.
uint32_t ClassInfo::FindMember(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) return static_cast<uint32_t>(i);
    }
    return kNoIndex;
}

// Node, class and library indices obtained earlier mean nothing after this call.
void Graph::Clear() {
    libraries.clear();
    classes.clear();
    arrays.clear();
    nodes.clear();
    values.clear();
    text.clear();
    // Index 0 is a real node, so "no root" needs the sentinel.
    root = kNoIndex;
}

uint32_t Graph::AddLibrary(std::string name) {
    libraries.push_back(std::move(name));
    return static_cast<uint32_t>(libraries.size() - 1);
}

uint32_t Graph::AddClass(ClassInfo info) {
    classes.push_back(std::move(info));
    return static_cast<uint32_t>(classes.size() - 1);
}

uint32_t Graph::AddArrayInfo(ArrayInfo info) {
    arrays.push_back(std::move(info));
    return static_cast<uint32_t>(arrays.size() - 1);
}

uint32_t Graph::NewObject(uint32_t classIndex) {
    Node n;
    n.kind = NodeKind::Object;
    n.info = classIndex;
    // Taken before the resize: with 10 values stored and a 3-member class, first is 10, count is 3
    // and the pool grows to 13. The growth may move the pool, so earlier references from Slot or
    // Member must not be kept.
    n.first = static_cast<uint32_t>(values.size());
    n.count = static_cast<uint32_t>(classes[classIndex].memberNames.size());
    values.resize(values.size() + n.count);
    nodes.push_back(n);
    return static_cast<uint32_t>(nodes.size() - 1);
}

uint32_t Graph::NewArray(uint32_t arrayIndex, uint32_t elementCount) {
    Node n;
    n.kind = NodeKind::Array;
    n.info = arrayIndex;
    n.first = static_cast<uint32_t>(values.size());
    n.count = elementCount;
    values.resize(values.size() + elementCount);
    nodes.push_back(n);
    return static_cast<uint32_t>(nodes.size() - 1);
}

uint32_t Graph::NewString(std::string_view utf8) {
    // Checked before anything is appended, so the offset and length both fit in 32 bits and a
    // refused string leaves the graph unchanged.
    if (text.size() + utf8.size() > 0xFFFFFFFFu) throw std::length_error("nrbf: text pool full");
    Node n;
    n.kind = NodeKind::String;
    n.first = static_cast<uint32_t>(text.size());
    n.count = static_cast<uint32_t>(utf8.size());
    text.append(utf8);
    nodes.push_back(n);
    return static_cast<uint32_t>(nodes.size() - 1);
}

Value Graph::Decimal(std::string_view decimalText) {
    Value v;
    v.kind = ValueKind::Primitive;
    v.type = PrimitiveType::Decimal;
    // Here node is a text offset, not a node index, so test the kind before following it.
    v.node = static_cast<uint32_t>(text.size());
    v.bits = decimalText.size();
    text.append(decimalText);
    return v;
}

const Value* Graph::Member(uint32_t node, std::string_view name) const {
    const Node& n = nodes[node];
    if (n.kind != NodeKind::Object) return nullptr;
    uint32_t i = classes[n.info].FindMember(name);
    // The pointer leads into values and lasts only until that vector grows or is cleared.
    return i == kNoIndex ? nullptr : &values[n.first + i];
}

}  // namespace ew::nrbf
