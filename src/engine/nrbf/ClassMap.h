// The mapping layer between C++ objects and [MS-NRBF] object graphs. Game classes declare their
// stored members by name, in the order the platform serializer writes them, and the ClassMap
// turns a graph of them into bytes and back.
//
//   nrbf::ClassMap map;                                   // library name: kDefaultLibraryName
//   map.Struct<WorldPos>("WorldPos").Field("x", &WorldPos::x).Field("y", &WorldPos::y)...;
//   map.Class<Block>("Block").Field("changed", &Block::changed)...;
//   map.Class<BlockFence, Block>("BlockFence").Field("targetFence", &BlockFence::targetFence)...;
//   map.Class<Creature>("Creature").Enum("Type", &Creature::Type, "Creature+CreatureType")...;
//   map.Class<Save>("Save").Field("blocks", &Save::blocks).Field("creatures", &Save::creatures);
//   std::vector<uint8_t> bytes = map.Serialize(save);
//   std::shared_ptr<Save> back = map.Deserialize<Save>(bytes);
//
// Member kinds: bool, the fixed-size integers, float, double, char16_t, std::string, enums
// (stored as the platform stores them: a value-type record "Outer+Inner" holding `value__`),
// registered value-type structs (held by value), std::shared_ptr<T> of a registered class
// (identity is the pointer: shared objects and cycles survive), and dictionaries held as
// std::vector<std::pair<K, V>> in stored order.
//
// Register a base class with its fields before the classes derived from it: a derived class's
// record lists its own members first, then the inherited ones (a name clash is written as
// "Base+name", which is also accepted when reading). Reading creates only registered classes
// (any other class name in a stream is a MappingError), constructs them with their default
// constructor, fills stored members by name, sets registered members missing from the stream to
// zero, false or none, and resolves references after the whole graph is read. A class is the
// registered one only when its record names the map's library (TypeNames.h: simple name, culture
// and key token, not the version); a game class in another library, a game class written as a
// system class and a dictionary whose type arguments name other types are MappingErrors. A std::string
// reads a null as empty. Equal strings are written once and shared, as the platform does for
// its interned literals. A ClassMap is set up once and then used read-only; Serialize and
// Deserialize may run on several threads at once.
#pragma once

#include "engine/nrbf/Dictionary.h"
#include "engine/nrbf/Error.h"
#include "engine/nrbf/Format.h"
#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/TypeNames.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ew::nrbf {

class ClassMap;

namespace detail {

struct WriteContext;
struct ReadContext;
struct Binding;

// Object address -> node index; open addressing, kept between uses so a save allocates nothing here.
class PointerMap {
public:
    void Clear() {
        if (used_) std::fill(keys_.begin(), keys_.end(), nullptr);
        used_ = 0;
    }
    // The node of `key`, or inserts `node` for it and returns kNoIndex.
    uint32_t FindOrInsert(const void* key, uint32_t node) {
        if ((used_ + 1) * 2 > keys_.size()) Grow();
        size_t mask = keys_.size() - 1;
        size_t i = Hash(key) & mask;
        while (keys_[i]) {
            if (keys_[i] == key) return nodes_[i];
            i = (i + 1) & mask;
        }
        keys_[i] = key;
        nodes_[i] = node;
        ++used_;
        return kNoIndex;
    }

private:
    static size_t Hash(const void* p) {
        uint64_t x = reinterpret_cast<uintptr_t>(p);
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        return static_cast<size_t>(x);
    }
    void Grow() {
        std::vector<const void*> keys = std::move(keys_);
        std::vector<uint32_t> nodes = std::move(nodes_);
        size_t size = keys.empty() ? 1024 : keys.size() * 2;
        keys_.assign(size, nullptr);
        nodes_.assign(size, kNoIndex);
        used_ = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i]) FindOrInsert(keys[i], nodes[i]);
        }
    }
    std::vector<const void*> keys_;
    std::vector<uint32_t> nodes_;
    size_t used_ = 0;
};

class FieldBase {
public:
    explicit FieldBase(std::string name) : name_(std::move(name)) {}
    virtual ~FieldBase() = default;
    const std::string& Name() const { return name_; }
    virtual MemberType Type(WriteContext& ctx) const = 0;
    virtual Value Write(const void* owner, WriteContext& ctx) const = 0;
    virtual void Read(void* owner, const Value& v, ReadContext& ctx) const = 0;
    virtual void Reset(void* owner) const = 0;

private:
    std::string name_;
};

struct FieldRef {
    const FieldBase* field;
    const Binding* owner;   // the class that declares the field
    uint8_t level;          // how many upcasts from the object's class to `owner`
    std::string written;    // the member name as written (prefixed on a clash)
};

struct Binding {
    enum class Kind : uint8_t { Class, Struct };
    Kind kind = Kind::Class;
    uint32_t index = 0;
    std::string name;
    std::type_index type = typeid(void);
    const Binding* base = nullptr;
    void* (*upcast)(void*) = nullptr;          // this class -> base
    std::shared_ptr<void> (*create)() = nullptr;  // null for abstract classes
    std::vector<std::unique_ptr<FieldBase>> own;
    std::vector<FieldRef> all;                 // own fields, then the base's, flattened
    std::vector<const Binding*> chain;         // this, base, base's base, ...
    bool sealed = false;                       // a derived class copied the field list
};

// Object graph -> Graph. Defined in ClassMap.cpp; templates call into it.
struct WriteContext {
    const ClassMap* mapPtr = nullptr;
    Graph graph;
    uint32_t library = 0;
    std::vector<uint32_t> classIndex;  // per binding
    PointerMap seen;
    std::unordered_map<std::string_view, uint32_t> strings;
    std::unordered_map<std::string, uint32_t> namedClasses;  // enums, dictionaries, pairs, comparers
    std::unordered_map<std::string, uint32_t> comparers;     // comparer node per key type
    std::unordered_map<std::string, uint32_t> arrayInfos;
    struct Pending {
        uint32_t node;
        const Binding* binding;
        const void* object;
    };
    std::vector<Pending> work;

    // Starts a new graph, keeping the capacity of the last one.
    void Reset(const ClassMap& m);
    const ClassMap& Map() const { return *mapPtr; }
    const Binding& BindingOf(const std::type_info& type, bool wantStruct) const;
    std::string QualifiedName(const Binding& b) const;
    uint32_t ClassFor(const Binding& b);
    Value Object(const std::type_info& dynamicType, const void* mostDerived);
    Value Struct(const Binding& b, const void* object);
    Value String(std::string_view s);
    Value Enum(const std::string& enumName, PrimitiveType underlying, int64_t value);
    MemberType StructType(const Binding& b) const;
    MemberType ClassType(const Binding& b) const;
    // A dictionary node with its comparer and (when not empty) its pair array; returns the node.
    struct DictShape {
        uint32_t dictNode;
        uint32_t arrayNode;  // kNoIndex when empty
        uint32_t pairClass;
    };
    DictShape Dictionary(const std::string& keyName, const std::string& valueName, const MemberType& keyType,
                         const MemberType& valueType, size_t count);
    void Drain();
};

// Graph -> object graph.
struct ReadContext {
    const ClassMap& map;
    const Graph& graph;
    std::vector<std::shared_ptr<void>> objects;  // per node
    std::vector<const Binding*> classBinding;    // per ClassInfo, null for system classes
    struct MemberTable {
        bool built = false;
        std::vector<int32_t> fieldOf;   // per member: index into Binding::all, or -1
        std::vector<int32_t> missing;   // Binding::all indices absent from the stream
    };
    std::vector<MemberTable> tables;  // per ClassInfo
    // Pair classes already found to be of the expected type: (class index, expected name).
    std::vector<std::pair<uint32_t, std::string>> pairClassesSeen;
    std::vector<uint32_t> work;
    int depth = 0;

    ReadContext(const ClassMap& m, const Graph& g);
    void Validate();
    const Binding& BindingOf(const std::type_info& type) const;
    // The object of a node, created on first use; `raw` receives its pointer as `want`.
    std::shared_ptr<void> Object(uint32_t node, const Binding& want, void** raw, std::string_view member);
    void FillStruct(uint32_t node, const Binding& b, void* object, std::string_view member);
    const MemberTable& TableFor(uint32_t classIndex, const Binding& b);
    void Fill(uint32_t node);
    void Drain();
    // After a failure: resets every stored member of every object created, so that no
    // half-built cycle of shared pointers outlives the call.
    void Abandon();
    uint32_t NodeOf(const Value& v, std::string_view member) const;
    [[noreturn]] void Fail(std::string_view member, const std::string& problem) const;
};

template <class T>
struct IsPairVector : std::false_type {};
template <class K, class V>
struct IsPairVector<std::vector<std::pair<K, V>>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
constexpr PrimitiveType PrimitiveOf() {
    if constexpr (std::is_same_v<T, bool>) return PrimitiveType::Boolean;
    else if constexpr (std::is_same_v<T, uint8_t>) return PrimitiveType::Byte;
    else if constexpr (std::is_same_v<T, int8_t>) return PrimitiveType::SByte;
    else if constexpr (std::is_same_v<T, int16_t>) return PrimitiveType::Int16;
    else if constexpr (std::is_same_v<T, uint16_t>) return PrimitiveType::UInt16;
    else if constexpr (std::is_same_v<T, int32_t>) return PrimitiveType::Int32;
    else if constexpr (std::is_same_v<T, uint32_t>) return PrimitiveType::UInt32;
    else if constexpr (std::is_same_v<T, int64_t>) return PrimitiveType::Int64;
    else if constexpr (std::is_same_v<T, uint64_t>) return PrimitiveType::UInt64;
    else if constexpr (std::is_same_v<T, float>) return PrimitiveType::Single;
    else if constexpr (std::is_same_v<T, double>) return PrimitiveType::Double;
    else if constexpr (std::is_same_v<T, char16_t>) return PrimitiveType::Char;
    else return PrimitiveType::None;
}

const char* SystemTypeName(PrimitiveType p);  // "System.Int32" ...
void ReadPrimitive(const Value& v, PrimitiveType want, uint64_t* bits, ReadContext& ctx, std::string_view member);
const Value* PairMember(const ReadContext& ctx, uint32_t node, std::string_view name, std::string_view member);
// The pair nodes of a dictionary value (empty for null or an empty dictionary). The dictionary and
// its pairs must be of the types named (type arguments and their libraries included).
std::span<const Value> DictionaryPairs(ReadContext& ctx, const Value& v, std::string_view member,
                                       const std::string& dictionaryType, const std::string& pairType);
// "Name, Library" of a registered class or value type; MappingError for one that is not.
std::string QualifiedTypeName(const ClassMap& map, const std::type_info& type, bool wantStruct);

template <class T>
struct Codec {
    static constexpr PrimitiveType kPrimitive = PrimitiveOf<T>();

    static MemberType Type(WriteContext& ctx) {
        if constexpr (kPrimitive != PrimitiveType::None) {
            return MemberType::Primitive(kPrimitive);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return MemberType::String();
        } else if constexpr (IsSharedPtr<T>::value) {
            return ctx.ClassType(ctx.BindingOf(typeid(typename T::element_type), false));
        } else if constexpr (IsPairVector<T>::value) {
            using K = typename T::value_type::first_type;
            using V = typename T::value_type::second_type;
            return MemberType::SystemClass(DictionaryTypeName(Codec<K>::Name(ctx.Map()), Codec<V>::Name(ctx.Map())));
        } else {
            return ctx.StructType(ctx.BindingOf(typeid(T), true));
        }
    }

    // Assembly-qualified name, for generic type arguments.
    static std::string Name(const ClassMap& map) {
        if constexpr (kPrimitive != PrimitiveType::None) {
            return std::string(SystemTypeName(kPrimitive)) + ", " + std::string(kCoreLibraryName);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return "System.String, " + std::string(kCoreLibraryName);
        } else if constexpr (IsSharedPtr<T>::value) {
            return QualifiedTypeName(map, typeid(typename T::element_type), false);
        } else {
            static_assert(!IsPairVector<T>::value, "dictionaries nested in dictionaries are not supported");
            return QualifiedTypeName(map, typeid(T), true);
        }
    }

    static Value Write(const T& v, WriteContext& ctx) {
        if constexpr (kPrimitive == PrimitiveType::Boolean) {
            return Value::Bool(v);
        } else if constexpr (kPrimitive == PrimitiveType::Single) {
            return Value::Single(v);
        } else if constexpr (kPrimitive == PrimitiveType::Double) {
            return Value::Double(v);
        } else if constexpr (kPrimitive == PrimitiveType::Char) {
            return Value::Char(v);
        } else if constexpr (kPrimitive != PrimitiveType::None) {
            if constexpr (std::is_signed_v<T>) return Value::Int(kPrimitive, v);
            else return Value::UInt(kPrimitive, v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return ctx.String(v);
        } else if constexpr (IsSharedPtr<T>::value) {
            using E = typename T::element_type;
            if (!v) return Value::Null();
            if constexpr (std::is_polymorphic_v<E>) {
                return ctx.Object(typeid(*v), dynamic_cast<const void*>(v.get()));
            } else {
                return ctx.Object(typeid(E), v.get());
            }
        } else if constexpr (IsPairVector<T>::value) {
            using K = typename T::value_type::first_type;
            using V = typename T::value_type::second_type;
            WriteContext::DictShape shape = ctx.Dictionary(Codec<K>::Name(ctx.Map()), Codec<V>::Name(ctx.Map()),
                                                           Codec<K>::Type(ctx), Codec<V>::Type(ctx), v.size());
            if (shape.arrayNode != kNoIndex) {
                const uint32_t first = ctx.graph.nodes[shape.arrayNode].first;
                for (size_t i = 0; i < v.size(); ++i) {
                    const uint32_t pair = ctx.graph.NewObject(shape.pairClass);
                    ctx.graph.values[first + i] = Value::Inline(pair);
                    Value key = Codec<K>::Write(v[i].first, ctx);
                    ctx.graph.Slot(pair, 0) = key;
                    Value value = Codec<V>::Write(v[i].second, ctx);
                    ctx.graph.Slot(pair, 1) = value;
                }
            }
            return Value::Ref(shape.dictNode);
        } else {
            return ctx.Struct(ctx.BindingOf(typeid(T), true), &v);
        }
    }

    static void Read(T& out, const Value& v, ReadContext& ctx, std::string_view member) {
        if constexpr (kPrimitive != PrimitiveType::None) {
            uint64_t bits = 0;
            ReadPrimitive(v, kPrimitive, &bits, ctx, member);
            if constexpr (kPrimitive == PrimitiveType::Boolean) {
                out = bits != 0;
            } else if constexpr (kPrimitive == PrimitiveType::Single) {
                out = Value::UInt(kPrimitive, bits).AsSingle();
            } else if constexpr (kPrimitive == PrimitiveType::Double) {
                out = Value::UInt(kPrimitive, bits).AsDouble();
            } else {
                out = static_cast<T>(bits);
            }
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (v.IsNull()) {
                out.clear();
                return;
            }
            uint32_t n = ctx.NodeOf(v, member);
            if (ctx.graph.nodes[n].kind != NodeKind::String) ctx.Fail(member, "expected a string");
            out.assign(ctx.graph.StringOf(n));
        } else if constexpr (IsSharedPtr<T>::value) {
            using E = typename T::element_type;
            if (v.IsNull()) {
                out.reset();
                return;
            }
            void* raw = nullptr;
            std::shared_ptr<void> holder = ctx.Object(ctx.NodeOf(v, member), ctx.BindingOf(typeid(E)), &raw, member);
            out = std::shared_ptr<E>(holder, static_cast<E*>(raw));
        } else if constexpr (IsPairVector<T>::value) {
            using K = typename T::value_type::first_type;
            using V = typename T::value_type::second_type;
            out.clear();
            const std::string key = Codec<K>::Name(ctx.map), value = Codec<V>::Name(ctx.map);
            std::span<const Value> pairs =
                DictionaryPairs(ctx, v, member, DictionaryTypeName(key, value), KeyValuePairTypeName(key, value));
            out.resize(pairs.size());
            for (size_t i = 0; i < pairs.size(); ++i) {
                uint32_t pair = ctx.NodeOf(pairs[i], member);
                Codec<K>::Read(out[i].first, *PairMember(ctx, pair, "key", member), ctx, member);
                Codec<V>::Read(out[i].second, *PairMember(ctx, pair, "value", member), ctx, member);
            }
        } else {
            ctx.FillStruct(ctx.NodeOf(v, member), ctx.BindingOf(typeid(T)), &out, member);
        }
    }
};

template <class Owner, class M>
class Field final : public FieldBase {
public:
    Field(std::string name, M Owner::*ptr) : FieldBase(std::move(name)), ptr_(ptr) {}
    MemberType Type(WriteContext& ctx) const override { return Codec<M>::Type(ctx); }
    Value Write(const void* owner, WriteContext& ctx) const override {
        return Codec<M>::Write(static_cast<const Owner*>(owner)->*ptr_, ctx);
    }
    void Read(void* owner, const Value& v, ReadContext& ctx) const override {
        Codec<M>::Read(static_cast<Owner*>(owner)->*ptr_, v, ctx, Name());
    }
    void Reset(void* owner) const override { static_cast<Owner*>(owner)->*ptr_ = M{}; }

private:
    M Owner::*ptr_;
};

void ReadEnum(const Value& v, const std::string& enumName, PrimitiveType underlying, uint64_t* bits, ReadContext& ctx,
              std::string_view member);

template <class Owner, class E>
class EnumField final : public FieldBase {
public:
    using U = std::underlying_type_t<E>;
    static constexpr PrimitiveType kUnderlying = PrimitiveOf<U>();
    static_assert(kUnderlying != PrimitiveType::None, "enum with an unsupported underlying type");

    EnumField(std::string name, E Owner::*ptr, std::string enumName)
        : FieldBase(std::move(name)), ptr_(ptr), enumName_(std::move(enumName)) {}
    MemberType Type(WriteContext& ctx) const override { return MemberType::Class(enumName_, ctx.library); }
    Value Write(const void* owner, WriteContext& ctx) const override {
        return ctx.Enum(enumName_, kUnderlying, static_cast<int64_t>(static_cast<U>(static_cast<const Owner*>(owner)->*ptr_)));
    }
    void Read(void* owner, const Value& v, ReadContext& ctx) const override {
        uint64_t bits = 0;
        ReadEnum(v, enumName_, kUnderlying, &bits, ctx, Name());
        static_cast<Owner*>(owner)->*ptr_ = static_cast<E>(static_cast<U>(bits));
    }
    void Reset(void* owner) const override { static_cast<Owner*>(owner)->*ptr_ = E{}; }
    const std::string& EnumName() const { return enumName_; }

private:
    E Owner::*ptr_;
    std::string enumName_;
};

}  // namespace detail

template <class T>
class ClassBuilder {
public:
    ClassBuilder(ClassMap& map, detail::Binding& b) : map_(map), b_(b) {}

    template <class M>
    ClassBuilder& Field(std::string name, M T::*ptr) {
        static_assert(!std::is_enum_v<M>, "declare enum members with Enum(name, member, \"Outer+Inner\")");
        Add(std::make_unique<detail::Field<T, M>>(std::move(name), ptr));
        return *this;
    }
    template <class E>
    ClassBuilder& Enum(std::string name, E T::*ptr, std::string enumName) {
        static_assert(std::is_enum_v<E>, "Enum() is for enum members");
        Add(std::make_unique<detail::EnumField<T, E>>(std::move(name), ptr, enumName));
        AddEnumName(std::move(enumName));
        return *this;
    }

private:
    void Add(std::unique_ptr<detail::FieldBase> f);
    void AddEnumName(std::string name);
    ClassMap& map_;
    detail::Binding& b_;
};

class ClassMap {
public:
    explicit ClassMap(std::string libraryName = std::string(kDefaultLibraryName));
    ~ClassMap();
    ClassMap(const ClassMap&) = delete;
    ClassMap& operator=(const ClassMap&) = delete;

    const std::string& LibraryName() const { return library_; }

    // A reference type. Base must be registered already (void for none).
    template <class T, class Base = void>
    ClassBuilder<T> Class(std::string name) {
        static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>, "Base must be a base class of T");
        detail::Binding& b = Add(std::move(name), typeid(T), detail::Binding::Kind::Class);
        if constexpr (!std::is_abstract_v<T>) {
            static_assert(std::is_default_constructible_v<T>, "stored classes need a default constructor");
            b.create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        }
        if constexpr (!std::is_void_v<Base>) {
            b.upcast = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
            Derive(b, typeid(Base));
        }
        return ClassBuilder<T>(*this, b);
    }

    // A value type, stored inline.
    template <class T>
    ClassBuilder<T> Struct(std::string name) {
        static_assert(std::is_default_constructible_v<T>, "stored structs need a default constructor");
        detail::Binding& b = Add(std::move(name), typeid(T), detail::Binding::Kind::Struct);
        return ClassBuilder<T>(*this, b);
    }

    // The generic graph of `root` (a registered class), as the writer will encode it.
    template <class T>
    Graph ToGraph(const T& root) const {
        detail::WriteContext ctx;
        Build(ctx, root);
        return std::move(ctx.graph);
    }

    template <class T>
    std::vector<uint8_t> Serialize(const T& root) const {
        std::vector<uint8_t> out;
        SerializeInto(root, out);
        return out;
    }

    // Replaces the contents of `out`; keeping `out` between saves avoids reallocating it.
    template <class T>
    void SerializeInto(const T& root, std::vector<uint8_t>& out) const {
        detail::WriteContext& ctx = Scratch();
        Build(ctx, root);
        EncodeGraph(ctx.graph, out);
    }

    template <class T>
    std::shared_ptr<T> FromGraph(const Graph& graph) const {
        detail::ReadContext ctx(*this, graph);
        ctx.Validate();
        void* raw = nullptr;
        std::shared_ptr<void> holder;
        try {
            holder = ctx.Object(graph.root, ctx.BindingOf(typeid(T)), &raw, "(root)");
            ctx.Drain();
        } catch (...) {
            ctx.Abandon();
            throw;
        }
        return std::shared_ptr<T>(holder, static_cast<T*>(raw));
    }

    template <class T>
    std::shared_ptr<T> Deserialize(std::span<const uint8_t> bytes, const ReadLimits& limits = {}) const {
        Graph& g = ReadScratch();
        DecodeInto(bytes, g, limits);
        return FromGraph<T>(g);
    }

    // Lookup used by the contexts.
    size_t BindingCount() const { return bindings_.size(); }
    const detail::Binding* Find(const std::type_info& type) const;
    const detail::Binding* Find(std::string_view name) const;
    bool IsEnumName(std::string_view name) const;

private:
    template <class T>
    friend class ClassBuilder;
    detail::Binding& Add(std::string name, const std::type_info& type, detail::Binding::Kind kind);
    void Derive(detail::Binding& b, std::type_index base);
    template <class T>
    void Build(detail::WriteContext& ctx, const T& root) const {
        ctx.Reset(*this);
        Value v;
        if constexpr (std::is_polymorphic_v<T>) {
            v = ctx.Object(typeid(root), dynamic_cast<const void*>(&root));
        } else {
            v = ctx.Object(typeid(T), &root);
        }
        ctx.graph.root = v.node;
        ctx.Drain();
    }
    static void EncodeGraph(const Graph& g, std::vector<uint8_t>& out);
    static detail::WriteContext& Scratch();
    static Graph& ReadScratch();

    std::string library_;
    std::vector<std::unique_ptr<detail::Binding>> bindings_;
    std::unordered_map<std::type_index, detail::Binding*> byType_;
    // Hashing a type_index hashes the type's name; the type_info address is a cheap first try.
    std::unordered_map<const std::type_info*, detail::Binding*> byTypeInfo_;
    std::unordered_map<std::string, detail::Binding*> byName_;
    std::vector<std::string> enumNames_;
};

template <class T>
void ClassBuilder<T>::Add(std::unique_ptr<detail::FieldBase> f) {
    if (b_.sealed) throw std::logic_error("nrbf: add the fields of " + b_.name + " before registering classes derived from it");
    detail::FieldRef ref{f.get(), &b_, 0, f->Name()};
    b_.own.push_back(std::move(f));
    // Own fields come before the inherited ones.
    size_t ownCount = b_.own.size() - 1;
    b_.all.insert(b_.all.begin() + static_cast<std::ptrdiff_t>(ownCount), std::move(ref));
    for (size_t i = ownCount + 1; i < b_.all.size(); ++i) {
        if (b_.all[i].written == b_.all[ownCount].written) b_.all[i].written = b_.all[i].owner->name + "+" + b_.all[i].field->Name();
    }
}

template <class T>
void ClassBuilder<T>::AddEnumName(std::string name) {
    map_.enumNames_.push_back(std::move(name));
}

}  // namespace ew::nrbf
