// The non-template half of the mapping layer: registration, and the two contexts that turn
// registered objects into a Graph and back.
#include "engine/nrbf/ClassMap.h"

#include "engine/core/Log.h"
#include "engine/nrbf/TypeNames.h"
#include "engine/nrbf/Writer.h"

namespace ew::nrbf {

namespace {
// Limits the length of Binding::chain, the class itself included. Derive refuses longer chains,
// which is why the fixed ptrs arrays in both Drain-time writing and in Fill and Abandon can be
// indexed by level without a further check.
constexpr size_t kMaxLevels = 16;
// Bounds the recursion of FillStruct: 64 nested value types pass and the 65th is refused, so a
// graph whose value types lead back to themselves ends in an error instead of exhausting the
// stack.
constexpr int kMaxStructDepth = 64;
}  // namespace

// ---- registration ----

ClassMap::ClassMap(std::string libraryName) : library_(std::move(libraryName)) {}
ClassMap::~ClassMap() = default;

// Both duplicate checks run before anything is stored, so a refused registration leaves the three
// lookup maps as they were. The returned reference stays valid as more classes are added, because
// bindings_ holds pointers and a growing vector moves those, not the Binding objects.
detail::Binding& ClassMap::Add(std::string name, const std::type_info& type, detail::Binding::Kind kind) {
    if (byName_.count(name)) throw std::logic_error("nrbf: class name " + name + " registered twice");
    if (byType_.count(type)) throw std::logic_error("nrbf: a C++ type is registered twice (as " + name + ")");
    auto b = std::make_unique<detail::Binding>();
    b->kind = kind;
    // The index is the binding's position in bindings_. WriteContext::classIndex is addressed by
    // it, so bindings must not be reordered or removed.
    b->index = static_cast<uint32_t>(bindings_.size());
    b->name = name;
    b->type = type;
    // chain[0] is the class itself and Derive appends the ancestors after it, nearest first. The
    // upcast loops and the search in ReadContext::Object depend on that order.
    b->chain.push_back(b.get());
    detail::Binding& ref = *b;
    byName_.emplace(std::move(name), b.get());
    byType_.emplace(std::type_index(type), b.get());
    byTypeInfo_.emplace(&type, b.get());
    bindings_.push_back(std::move(b));
    return ref;
}

// Takes a snapshot of the base's field list, so a field added to the base later would not show up
// in b.all; the base is marked sealed at the same moment. With C deriving from B and B from A, the
// chain of C is {C, B, A}, and a field declared in A has level 0 in A, 1 in B and 2 in C. The
// level is the index into the ptrs arrays that gives the field its own subobject.
void ClassMap::Derive(detail::Binding& b, std::type_index baseType) {
    auto it = byType_.find(baseType);
    if (it == byType_.end() || it->second->kind != detail::Binding::Kind::Class) {
        throw std::logic_error("nrbf: register the base class of " + b.name + " first");
    }
    detail::Binding* base = it->second;
    base->sealed = true;
    b.base = base;
    for (const detail::FieldRef& f : base->all) {
        detail::FieldRef copy = f;
        copy.level = static_cast<uint8_t>(f.level + 1);
        b.all.push_back(std::move(copy));
    }
    b.chain.insert(b.chain.end(), base->chain.begin(), base->chain.end());
    if (b.chain.size() > kMaxLevels) throw std::logic_error("nrbf: class hierarchy of " + b.name + " too deep");
}

// Looks up the address of the type_info first, which avoids hashing the type. One type can have
// several type_info objects when shared libraries are involved, so a miss by address is retried by
// type_index, which compares the types themselves.
const detail::Binding* ClassMap::Find(const std::type_info& type) const {
    auto fast = byTypeInfo_.find(&type);
    if (fast != byTypeInfo_.end()) return fast->second;
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

const detail::Binding* ClassMap::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

bool ClassMap::IsEnumName(std::string_view name) const {
    for (const std::string& e : enumNames_) {
        if (e == name) return true;
    }
    return false;
}

void ClassMap::EncodeGraph(const Graph& g, std::vector<uint8_t>& out) { EncodeInto(g, out); }

// One working graph per thread for each direction, so repeated saves and loads reuse memory.
detail::WriteContext& ClassMap::Scratch() {
    // The context is shared by whatever runs on this thread, so a second save started before the
    // first has been encoded would reset the graph the first is still using. No lock is needed, as
    // other threads have their own.
    thread_local detail::WriteContext ctx;
    return ctx;
}

Graph& ClassMap::ReadScratch() {
    thread_local Graph g;
    return g;
}

namespace detail {

const char* SystemTypeName(PrimitiveType p) {
    switch (p) {
        case PrimitiveType::Boolean: return "System.Boolean";
        case PrimitiveType::Byte: return "System.Byte";
        case PrimitiveType::SByte: return "System.SByte";
        case PrimitiveType::Int16: return "System.Int16";
        case PrimitiveType::UInt16: return "System.UInt16";
        case PrimitiveType::Int32: return "System.Int32";
        case PrimitiveType::UInt32: return "System.UInt32";
        case PrimitiveType::Int64: return "System.Int64";
        case PrimitiveType::UInt64: return "System.UInt64";
        case PrimitiveType::Single: return "System.Single";
        case PrimitiveType::Double: return "System.Double";
        case PrimitiveType::Char: return "System.Char";
        default: return "System.Object";
    }
}

// ---- writing ----

void WriteContext::Reset(const ClassMap& m) {
    mapPtr = &m;
    graph.Clear();
    library = graph.AddLibrary(m.LibraryName());
    classIndex.assign(m.BindingCount(), kNoIndex);
    seen.Clear();
    strings.clear();
    namedClasses.clear();
    comparers.clear();
    arrayInfos.clear();
    work.clear();
}

// Classes are written by reference and value types inline, so a caller states which of the two it
// expects and a mismatch is refused here, before a record of the wrong form is created.
const Binding& WriteContext::BindingOf(const std::type_info& type, bool wantStruct) const {
    const Binding* b = mapPtr->Find(type);
    if (!b) throw MappingError(std::string("C++ type ") + type.name() + " is not registered");
    if ((b->kind == Binding::Kind::Struct) != wantStruct) {
        throw MappingError(b->name + (wantStruct ? " is a class, not a value type" : " is a value type, not a class"));
    }
    return *b;
}

std::string WriteContext::QualifiedName(const Binding& b) const { return b.name + ", " + mapPtr->LibraryName(); }

MemberType WriteContext::StructType(const Binding& b) const { return MemberType::Class(b.name, library); }
MemberType WriteContext::ClassType(const Binding& b) const { return MemberType::Class(b.name, library, true); }

// Builds the class description on first use and returns the stored index afterwards. The slot
// reference survives the calls to Type because classIndex is sized in Reset and not resized during
// a save.
uint32_t WriteContext::ClassFor(const Binding& b) {
    uint32_t& slot = classIndex[b.index];
    if (slot != kNoIndex) return slot;
    ClassInfo ci;
    ci.name = b.name;
    ci.library = library;
    ci.memberNames.reserve(b.all.size());
    ci.memberTypes.reserve(b.all.size());
    // Members are listed in the order of b.all. Struct and Drain rely on it: they store the result
    // of field i in value slot i of the node.
    for (const FieldRef& f : b.all) {
        ci.memberNames.push_back(f.written);
        ci.memberTypes.push_back(f.field->Type(*this));
    }
    slot = graph.AddClass(std::move(ci));
    return slot;
}

// Identity is the address of the most derived object, so one object reached through pointers to
// different bases still becomes one node. A known address returns a reference at once; a new one
// gets an empty node and is queued for Drain. Fields are not written here, which lets cycles end
// and keeps long linked chains from recursing.
Value WriteContext::Object(const std::type_info& dynamicType, const void* mostDerived) {
    // The index the new node will get is stored in `seen` before the node exists, which saves a
    // second lookup. That holds only if nothing adds a node in between, and the check after
    // NewObject enforces it.
    const uint32_t next = static_cast<uint32_t>(graph.nodes.size());
    uint32_t known = seen.FindOrInsert(mostDerived, next);
    if (known != kNoIndex) return Value::Ref(known);
    const Binding& b = BindingOf(dynamicType, false);
    uint32_t node = graph.NewObject(ClassFor(b));
    if (node != next) throw std::logic_error("nrbf: node numbering out of step");
    work.push_back({node, &b, mostDerived});
    return Value::Ref(node);
}

// Value types are written on the spot and recursively, without a lookup in `seen`, so the same
// struct written twice gives two nodes. The object pointer goes to the fields unadjusted, without
// the per-level pointers Drain uses.
Value WriteContext::Struct(const Binding& b, const void* object) {
    uint32_t node = graph.NewObject(ClassFor(b));
    const uint32_t first = graph.nodes[node].first;
    for (size_t i = 0; i < b.all.size(); ++i) {
        // Write can add nodes and values and so move the storage of graph.values. The result is
        // therefore taken first and the slot found by index afterwards; with first 40, the three
        // fields of a struct land in 40, 41 and 42.
        Value v = b.all[i].field->Write(object, *this);
        graph.values[first + i] = v;
    }
    return Value::Inline(node);
}

// Strings are shared by content, not by address: equal text in two members yields one node and two
// references to it.
Value WriteContext::String(std::string_view s) {
    auto it = strings.find(s);
    if (it != strings.end()) return Value::Ref(it->second);
    uint32_t node = graph.NewString(s);
    strings.emplace(s, node);
    return Value::Ref(node);
}

// The class is created once per enum name and cached, with the underlying type given at that first
// use, while each value gets its own node. An Int32 enum value of 3 becomes a node whose single
// member value__ holds Int32 3, returned as an inline value.
Value WriteContext::Enum(const std::string& enumName, PrimitiveType underlying, int64_t value) {
    auto it = namedClasses.find(enumName);
    uint32_t ci;
    if (it == namedClasses.end()) {
        ClassInfo info;
        info.name = enumName;
        info.library = library;
        info.memberNames = {"value__"};
        info.memberTypes = {MemberType::Primitive(underlying)};
        ci = graph.AddClass(std::move(info));
        namedClasses.emplace(enumName, ci);
    } else {
        ci = it->second;
    }
    uint32_t node = graph.NewObject(ci);
    graph.Slot(node, 0) = Value::Int(underlying, value);
    return Value::Inline(node);
}

// Creates the dictionary's own nodes and leaves the entries to the caller: the pair array has
// `count` empty slots, and pairClass is the class for the nodes that go into them. An empty
// dictionary has no array, which arrayNode tells with kNoIndex; pairClass is then not a usable
// index.
WriteContext::DictShape WriteContext::Dictionary(const std::string& keyName, const std::string& valueName,
                                                 const MemberType& keyType, const MemberType& valueType, size_t count) {
    const std::string dictName = DictionaryTypeName(keyName, valueName);
    const std::string pairName = KeyValuePairTypeName(keyName, valueName);
    const std::string comparerName = ObjectComparerTypeName(keyName);
    // The cache key may differ from the class name. Both dictionary layouts carry the same name in
    // the stream, so the empty one is stored under a key with a suffix; with one key, whichever
    // layout came first would be used for both.
    auto systemClass = [&](const std::string& key, auto&& make) {
        auto it = namedClasses.find(key);
        if (it != namedClasses.end()) return it->second;
        uint32_t ci = graph.AddClass(make());
        namedClasses.emplace(key, ci);
        return ci;
    };
    // The platform writes the pair array only for a dictionary that has buckets, so an empty
    // dictionary is a different record layout with the same class name.
    const uint32_t dictClass = systemClass(dictName + (count ? "" : "\n(empty)"), [&] {
        ClassInfo ci;
        ci.name = dictName;
        ci.memberNames = {"Version", "Comparer", "HashSize"};
        ci.memberTypes = {MemberType::Primitive(PrimitiveType::Int32), MemberType::SystemClass(comparerName),
                          MemberType::Primitive(PrimitiveType::Int32)};
        if (count) {
            ci.memberNames.push_back("KeyValuePairs");
            ci.memberTypes.push_back(MemberType::SystemClass(pairName + "[]"));
        }
        return ci;
    });
    uint32_t comparer;
    // One comparer object serves all dictionaries with the same key type in this graph; later ones
    // refer to the node made for the first.
    auto cit = comparers.find(keyName);
    if (cit == comparers.end()) {
        const uint32_t comparerClass = systemClass(comparerName, [&] {
            ClassInfo ci;
            ci.name = comparerName;
            return ci;
        });
        comparer = graph.NewObject(comparerClass);
        comparers.emplace(keyName, comparer);
    } else {
        comparer = cit->second;
    }
    DictShape shape{};
    shape.dictNode = graph.NewObject(dictClass);
    shape.arrayNode = kNoIndex;
    // Version receives the entry count and HashSize the bucket count from DictionaryHashSize. Five
    // entries give Version 5 and HashSize 7, the first listed size that is not below 5; no entries
    // give 0 and 0.
    graph.Slot(shape.dictNode, 0) = Value::Int32(static_cast<int32_t>(count));
    graph.Slot(shape.dictNode, 1) = Value::Ref(comparer);
    graph.Slot(shape.dictNode, 2) = Value::Int32(DictionaryHashSize(count));
    if (count) {
        shape.pairClass = systemClass(pairName, [&] {
            ClassInfo ci;
            ci.name = pairName;
            ci.memberNames = {"key", "value"};
            ci.memberTypes = {keyType, valueType};
            return ci;
        });
        ArrayInfo ai;
        ai.record = RecordType::BinaryArray;
        ai.shape = BinaryArrayType::Single;
        ai.lengths = {static_cast<int32_t>(count)};
        ai.element = MemberType::SystemClass(pairName);
        shape.arrayNode = graph.NewArray(graph.AddArrayInfo(std::move(ai)), static_cast<uint32_t>(count));
        // Slot 3 exists only in the four-member layout, which was chosen above by the same test of
        // count.
        graph.Slot(shape.dictNode, 3) = Value::Ref(shape.arrayNode);
    }
    return shape;
}

// Writes the fields of queued objects until none are left; Write may queue more through Object.
// The queue is a stack, so the object found last is written first, and changing that order would
// change the numbering of nodes created later.
void WriteContext::Drain() {
    void* ptrs[kMaxLevels];
    while (!work.empty()) {
        // Copied out before the fields are written, because Write can push onto `work` and move
        // its storage.
        Pending p = work.back();
        work.pop_back();
        const Binding& b = *p.binding;
        ptrs[0] = const_cast<void*>(p.object);
        // Each step converts to the direct base, since a base subobject may sit at another address
        // than the whole object. For a chain {C, B, A}, ptrs holds the C, B and A pointers in that
        // order, and a field of level 2 is given the A pointer.
        for (size_t l = 1; l < b.chain.size(); ++l) ptrs[l] = b.chain[l - 1]->upcast(ptrs[l - 1]);
        const uint32_t first = graph.nodes[p.node].first;
        for (size_t i = 0; i < b.all.size(); ++i) {
            const FieldRef& f = b.all[i];
            Value v = f.field->Write(ptrs[f.level], *this);
            graph.values[first + i] = v;
        }
    }
}

// ---- reading ----

ReadContext::ReadContext(const ClassMap& m, const Graph& g) : map(m), graph(g) {
    // These tables are sized once and addressed by node or class index, so the graph must not grow
    // while the context is in use. It also means that references into `tables` stay valid.
    objects.resize(g.nodes.size());
    classBinding.resize(g.classes.size(), nullptr);
    tables.resize(g.classes.size());
    // a class is one of ours only when its record names our library
    std::vector<int8_t> ours(g.libraries.size(), -1);
    // A null entry in classBinding marks a class that is not ours: a system class, one from
    // another library or an unregistered name. `ours` remembers the answer per library (-1 not yet
    // asked, 0 no, 1 yes), so the comparison runs once for each library.
    for (size_t i = 0; i < g.classes.size(); ++i) {
        const ClassInfo& ci = g.classes[i];
        if (ci.IsSystem() || ci.library >= g.libraries.size()) continue;
        int8_t& match = ours[ci.library];
        if (match < 0) match = LibraryMatches(g.libraries[ci.library], map.LibraryName()) ? 1 : 0;
        if (match) classBinding[i] = map.Find(ci.name);
    }
}

// Looks at the whole class list, so an unknown class is refused even if no object reachable from
// the root uses it. A system class must be a known collection and must not bear a registered name;
// a class with a library must be registered or a known enum, and the library must match.
void ReadContext::Validate() {
    for (size_t i = 0; i < graph.classes.size(); ++i) {
        const ClassInfo& ci = graph.classes[i];
        const bool named = map.Find(ci.name) || map.IsEnumName(ci.name);
        if (ci.IsSystem()) {
            if (named) throw MappingError("class '" + ci.name + "' is written as a system class, not as one of the game's");
            if (IsKnownCollectionTypeName(ci.name)) continue;  // its type arguments are checked where it is read
        } else {
            const std::string& library = ci.library < graph.libraries.size() ? graph.libraries[ci.library] : map.LibraryName();
            if (named && !LibraryMatches(library, map.LibraryName())) {
                throw MappingError("class '" + ci.name + "' belongs to the library '" + library + "', not to '" +
                                   map.LibraryName() + "'");
            }
            if (named) continue;
        }
        throw MappingError("unknown class '" + ci.name + "' in stream");
    }
    if (graph.root >= graph.nodes.size()) throw MappingError("graph has no root");
}

// Throws in every case, and callers depend on it: several dereference a pointer or use an index
// right after a check that ends here.
void ReadContext::Fail(std::string_view member, const std::string& problem) const {
    throw MappingError("member '" + std::string(member) + "': " + problem);
}

const Binding& ReadContext::BindingOf(const std::type_info& type) const {
    const Binding* b = map.Find(type);
    if (!b) throw MappingError(std::string("C++ type ") + type.name() + " is not registered");
    return *b;
}

uint32_t ReadContext::NodeOf(const Value& v, std::string_view member) const {
    if (!v.IsNode()) Fail(member, v.IsNull() ? "unexpected null" : "expected an object, found a primitive");
    return v.node;
}

// Creates the object on the first request and hands out the same one afterwards, so shared
// references and cycles are kept. Its fields are filled later by Drain, so a caller must not look
// at them yet. The returned pointer owns the whole object, while *raw points to the part of type
// `want`.
std::shared_ptr<void> ReadContext::Object(uint32_t node, const Binding& want, void** raw, std::string_view member) {
    const Node& n = graph.nodes[node];
    // This test has to come first, because n.info is a class index only for object nodes; for
    // arrays it indexes another table.
    if (n.kind != NodeKind::Object) Fail(member, "expected an object of class " + want.name);
    const Binding* b = classBinding[n.info];
    const std::string& name = graph.classes[n.info].name;
    if (!b) Fail(member, "class " + name + " is not a registered class");
    if (b->kind != Binding::Kind::Class) Fail(member, name + " is a value type, expected a class");
    // Searches from the object's own class upwards. With the chain {C, B, A} and A wanted, level
    // ends at 2 and two upcasts follow; reaching the end of the chain means the class does not
    // derive from `want`.
    size_t level = 0;
    while (level < b->chain.size() && b->chain[level] != &want) ++level;
    if (level == b->chain.size()) Fail(member, "expected " + want.name + ", found " + name);
    if (!objects[node]) {
        if (!b->create) Fail(member, "class " + name + " is abstract");
        objects[node] = b->create();
        // Queued only when created, so Fill runs once per object however many references lead to
        // it.
        work.push_back(node);
    }
    void* p = objects[node].get();
    for (size_t l = 1; l <= level; ++l) p = b->chain[l - 1]->upcast(p);
    *raw = p;
    return objects[node];
}

// Pairs the members in the stream with the registered fields by name, so their order may differ.
// fieldOf gives the field for a member, or -1 for one to be skipped, and `missing` lists the
// fields the stream lacks. The table is cached by class index alone, which works because a class
// index has one fixed binding.
const ReadContext::MemberTable& ReadContext::TableFor(uint32_t classIndex, const Binding& b) {
    MemberTable& t = tables[classIndex];
    if (t.built) return t;
    const ClassInfo& ci = graph.classes[classIndex];
    t.fieldOf.assign(ci.memberNames.size(), -1);
    std::vector<uint8_t> used(b.all.size(), 0);
    for (size_t m = 0; m < ci.memberNames.size(); ++m) {
        std::string_view name = ci.memberNames[m];
        int32_t found = -1;
        for (size_t f = 0; f < b.all.size() && found < 0; ++f) {
            // A field is taken once. If a member name occurs twice, the second goes to the next
            // unused field with that written name, or to none.
            if (!used[f] && b.all[f].written == name) found = static_cast<int32_t>(f);
        }
        // Fallback for names of the form owner+field. The split is at the last plus sign because
        // an owner may contain one itself: "Outer+Inner+hp" gives the owner "Outer+Inner" and the
        // field "hp".
        size_t plus = name.rfind('+');
        if (found < 0 && plus != std::string_view::npos) {
            std::string_view owner = name.substr(0, plus);
            std::string_view field = name.substr(plus + 1);
            for (size_t f = 0; f < b.all.size() && found < 0; ++f) {
                if (!used[f] && b.all[f].owner->name == owner && b.all[f].field->Name() == field) found = static_cast<int32_t>(f);
            }
        }
        if (found >= 0) {
            used[static_cast<size_t>(found)] = 1;
            t.fieldOf[m] = found;
        }
    }
    for (size_t f = 0; f < b.all.size(); ++f) {
        if (!used[f]) t.missing.push_back(static_cast<int32_t>(f));
    }
    t.built = true;
    return t;
}

// Runs from Drain for nodes that Object has accepted, so the binding and the object are known to
// exist.
void ReadContext::Fill(uint32_t node) {
    const Node& n = graph.nodes[node];
    const Binding& b = *classBinding[n.info];
    void* ptrs[kMaxLevels];
    ptrs[0] = objects[node].get();
    for (size_t l = 1; l < b.chain.size(); ++l) ptrs[l] = b.chain[l - 1]->upcast(ptrs[l - 1]);
    const MemberTable& t = TableFor(n.info, b);
    for (uint32_t i = 0; i < n.count; ++i) {
        int32_t f = t.fieldOf[i];
        if (f < 0) continue;
        const FieldRef& ref = b.all[static_cast<size_t>(f)];
        ref.field->Read(ptrs[ref.level], graph.values[n.first + i], *this);
    }
    // Between the loop above and this one, each registered field is either read or reset, and none
    // keeps whatever create() left in it.
    for (int32_t f : t.missing) {
        const FieldRef& ref = b.all[static_cast<size_t>(f)];
        ref.field->Reset(ptrs[ref.level]);
    }
}

// Fills a value type in the caller's memory at once, recursing for nested ones. The class must be
// exactly `b`; unlike in Object, a derived class is not accepted.
void ReadContext::FillStruct(uint32_t node, const Binding& b, void* object, std::string_view member) {
    const Node& n = graph.nodes[node];
    if (n.kind != NodeKind::Object || classBinding[n.info] != &b) {
        Fail(member, "expected a " + b.name + " value" +
                         (n.kind == NodeKind::Object ? ", found " + graph.classes[n.info].name : std::string()));
    }
    if (++depth > kMaxStructDepth) Fail(member, "value types nested too deeply");
    const MemberTable& t = TableFor(n.info, b);
    for (uint32_t i = 0; i < n.count; ++i) {
        int32_t f = t.fieldOf[i];
        if (f >= 0) b.all[static_cast<size_t>(f)].field->Read(object, graph.values[n.first + i], *this);
    }
    for (int32_t f : t.missing) b.all[static_cast<size_t>(f)].field->Reset(object);
    --depth;
}

// Releasing the owners alone would not free objects that hold shared pointers to each other, so
// the fields of every created object are reset first. Afterwards `objects` is empty and the
// context cannot be used to read again.
void ReadContext::Abandon() {
    void* ptrs[kMaxLevels];
    for (size_t node = 0; node < objects.size(); ++node) {
        if (!objects[node]) continue;
        const Binding& b = *classBinding[graph.nodes[node].info];
        ptrs[0] = objects[node].get();
        for (size_t l = 1; l < b.chain.size(); ++l) ptrs[l] = b.chain[l - 1]->upcast(ptrs[l - 1]);
        for (const FieldRef& f : b.all) f.field->Reset(ptrs[f.level]);
    }
    objects.clear();
}

void ReadContext::Drain() {
    while (!work.empty()) {
        uint32_t node = work.back();
        work.pop_back();
        Fill(node);
    }
}

// The type must match exactly, with no widening: an Int32 in the stream does not fill an Int64
// field. The char check is needed because the decoder accepts code points above 0xFFFF, which take
// two 16-bit units.
void ReadPrimitive(const Value& v, PrimitiveType want, uint64_t* bits, ReadContext& ctx, std::string_view member) {
    if (!v.IsPrimitive() || v.type != want) {
        ctx.Fail(member, std::string("expected ") + PrimitiveTypeName(want) + ", found " +
                             (v.IsPrimitive() ? PrimitiveTypeName(v.type) : v.IsNull() ? "null" : "an object"));
    }
    if (want == PrimitiveType::Char && v.bits > 0xFFFF) ctx.Fail(member, "char value outside the 16-bit range");
    *bits = v.bits;
}

// Accepts the bare underlying value as well as an object with a value__ member, so Int32 3 and a
// record holding value__ = 3 give the same bits.
void ReadEnum(const Value& v, const std::string& enumName, PrimitiveType underlying, uint64_t* bits, ReadContext& ctx,
              std::string_view member) {
    if (v.IsPrimitive()) {
        ReadPrimitive(v, underlying, bits, ctx, member);
        return;
    }
    uint32_t node = ctx.NodeOf(v, member);
    const Node& n = ctx.graph.nodes[node];
    if (n.kind != NodeKind::Object || ctx.graph.classes[n.info].name != enumName) {
        ctx.Fail(member, "expected a value of " + enumName);
    }
    const Value* inner = ctx.graph.Member(node, "value__");
    if (!inner) ctx.Fail(member, enumName + " without value__");
    ReadPrimitive(*inner, underlying, bits, ctx, member);
}

const Value* PairMember(const ReadContext& ctx, uint32_t node, std::string_view name, std::string_view member) {
    const Value* v = ctx.graph.nodes[node].kind == NodeKind::Object ? ctx.graph.Member(node, name) : nullptr;
    if (!v) ctx.Fail(member, "dictionary entry without " + std::string(name));
    return v;
}

// Returns a view into the graph's own values, not a copy, so the graph must stay unchanged while
// it is used. A null dictionary and one without a pair array both give an empty span.
std::span<const Value> DictionaryPairs(ReadContext& ctx, const Value& v, std::string_view member,
                                       const std::string& dictionaryType, const std::string& pairType) {
    if (v.IsNull()) return {};
    uint32_t node = ctx.NodeOf(v, member);
    const Node& n = ctx.graph.nodes[node];
    if (n.kind != NodeKind::Object || !IsDictionaryTypeName(ctx.graph.classes[n.info].name)) {
        ctx.Fail(member, "expected a dictionary");
    }
    const ClassInfo& dictionary = ctx.graph.classes[n.info];
    if (!dictionary.IsSystem() || !TypeNameMatches(dictionary.name, dictionaryType)) {
        ctx.Fail(member, "expected a " + dictionaryType + ", found a " + dictionary.name);
    }
    const Value* pairs = ctx.graph.Member(node, "KeyValuePairs");
    if (!pairs || pairs->IsNull()) return {};
    uint32_t array = ctx.NodeOf(*pairs, member);
    const Node& a = ctx.graph.nodes[array];
    if (a.kind != NodeKind::Array) ctx.Fail(member, "dictionary pairs are not an array");
    const Value* hashSize = ctx.graph.Member(node, "HashSize");
    if (a.count > 0 && hashSize && hashSize->IsPrimitive() && hashSize->bits == 0) {
        // The platform would read this dictionary as empty and lose its entries; keep them.
        Log::Warning("nrbf: dictionary '" + std::string(member) + "' has HashSize 0 but holds " +
                     std::to_string(a.count) + " entries; reading them");
    }
    std::span<const Value> pairValues{ctx.graph.values.data() + a.first, a.count};
    for (const Value& pv : pairValues) {
        if (!pv.IsNode() || ctx.graph.nodes[pv.node].kind != NodeKind::Object) continue;  // reported where read
        const uint32_t info = ctx.graph.nodes[pv.node].info;
        bool seen = false;
        // The type name comparison is done once per pair class and expected type, not per entry.
        // Both parts of the key count, since a class accepted for one pair type must still be
        // checked against another.
        for (const auto& [cls, name] : ctx.pairClassesSeen) seen = seen || (cls == info && name == pairType);
        if (seen) continue;
        const ClassInfo& pair = ctx.graph.classes[info];
        if (!pair.IsSystem() || !TypeNameMatches(pair.name, pairType)) {
            ctx.Fail(member, "expected entries of " + pairType + ", found " + pair.name);
        }
        ctx.pairClassesSeen.emplace_back(info, pairType);
    }
    return pairValues;
}

// Makes the same check as WriteContext::BindingOf, but needs just the map. A class "Game.Unit" in
// a library "Game" gives "Game.Unit, Game".
std::string QualifiedTypeName(const ClassMap& map, const std::type_info& type, bool wantStruct) {
    const Binding* b = map.Find(type);
    if (!b) throw MappingError(std::string("C++ type ") + type.name() + " is not registered");
    if ((b->kind == Binding::Kind::Struct) != wantStruct) {
        throw MappingError(b->name + (wantStruct ? " is a class, not a value type" : " is a value type, not a class"));
    }
    return b->name + ", " + map.LibraryName();
}

}  // namespace detail
}  // namespace ew::nrbf
