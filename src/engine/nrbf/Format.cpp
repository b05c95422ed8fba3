// Name tables for the format's enumerations.
#include "engine/nrbf/Format.h"

namespace ew::nrbf {

// Turns the format's enumeration values into fixed text and sorts primitive kinds by whether they
// can be values and how many bytes they take. Each function is a plain switch with no shared
// state, so they can be called in any order. The name functions return string literals, which
// callers must not free. They give "?" for a number outside the enumeration instead of failing, so
// a raw byte cast to one of these types can still be named in an error text.
const char* RecordTypeName(RecordType type) {
    switch (type) {
        case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
        case RecordType::ClassWithId: return "ClassWithId";
        case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
        case RecordType::ClassWithMembers: return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString: return "BinaryObjectString";
        case RecordType::BinaryArray: return "BinaryArray";
        case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
        case RecordType::MemberReference: return "MemberReference";
        case RecordType::ObjectNull: return "ObjectNull";
        case RecordType::MessageEnd: return "MessageEnd";
        case RecordType::BinaryLibrary: return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject: return "ArraySingleObject";
        case RecordType::ArraySingleString: return "ArraySingleString";
        case RecordType::MethodCall: return "MethodCall";
        case RecordType::MethodReturn: return "MethodReturn";
    }
    // Reached for numbers with no enumerator, such as 18 to 20, which lie in the gap between
    // ArraySingleString and MethodCall. Keeping this outside the switch, with no default case,
    // lets a compiler warn when a new enumerator has no name here.
    return "?";
}

// "String" is also a primitive kind's name, so a message that prints both kinds has to say which
// one it means.
const char* BinaryTypeName(BinaryType type) {
    switch (type) {
        case BinaryType::Primitive: return "Primitive";
        case BinaryType::String: return "String";
        case BinaryType::Object: return "Object";
        case BinaryType::SystemClass: return "SystemClass";
        case BinaryType::Class: return "Class";
        case BinaryType::ObjectArray: return "ObjectArray";
        case BinaryType::StringArray: return "StringArray";
        case BinaryType::PrimitiveArray: return "PrimitiveArray";
    }
    return "?";
}

// Names None, Null and String too, although IsValuePrimitive rejects them, so a rejected kind can
// still be printed by name.
const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::None: return "None";
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
        case PrimitiveType::Null: return "Null";
        case PrimitiveType::String: return "String";
    }
    // The numbering skips 4, so a primitive byte of 4 ends here, as does 19 or above.
    return "?";
}

// "Single" here means a one-dimensional array, while PrimitiveTypeName gives the same text for the
// 32-bit float.
const char* BinaryArrayTypeName(BinaryArrayType type) {
    switch (type) {
        case BinaryArrayType::Single: return "Single";
        case BinaryArrayType::Jagged: return "Jagged";
        case BinaryArrayType::Rectangular: return "Rectangular";
        case BinaryArrayType::SingleOffset: return "SingleOffset";
        case BinaryArrayType::JaggedOffset: return "JaggedOffset";
        case BinaryArrayType::RectangularOffset: return "RectangularOffset";
    }
    return "?";
}

// Lists the accepted kinds one by one, so a newly added enumerator is refused until it is entered
// here.
bool IsValuePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
        case PrimitiveType::Double:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::SByte:
        case PrimitiveType::Single:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64: return true;
        // Catches None, Null and String as well as numbers without an enumerator, such as 4, so an
        // unchecked byte can be passed in.
        default: return false;
    }
}

// A result of 0 has two meanings: a value whose length must be found from its own encoding, or a
// kind that is no value at all. Call IsValuePrimitive first to tell them apart, and do not
// multiply an element count by the result before ruling out 0.
int PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        // Both time kinds are stored as one 64-bit number, so they share the size of Int64.
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        // Char and Decimal land here along with None, Null, String and unknown numbers.
        default: return 0;
    }
}

}  // namespace ew::nrbf
