// The vocabulary of the [MS-NRBF] binary object-graph format: record kinds, member binary
// types and primitive kinds, with the name tables used in error texts and JSON dumps.
#pragma once

#include <cstdint>
#include <string_view>

namespace ew::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

const char* RecordTypeName(RecordType type);
const char* BinaryTypeName(BinaryType type);
const char* PrimitiveTypeName(PrimitiveType type);
const char* BinaryArrayTypeName(BinaryArrayType type);

// True for the primitive kinds that may appear as member values (not None, Null or String).
bool IsValuePrimitive(PrimitiveType type);
// Encoded size of a fixed-size primitive; 0 for Char and Decimal, whose size varies.
int PrimitiveSize(PrimitiveType type);

// The library name under which the phone game's platform serializer recorded the game's classes.
inline constexpr std::string_view kDefaultLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The core library, as written into generic type names that mention system types.
inline constexpr std::string_view kCoreLibraryName =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

}  // namespace ew::nrbf
