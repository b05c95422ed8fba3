// Matching the library and type names a stream records against the ones a ClassMap expects,
// the way the platform serializer binds them in its default ("simple") assembly style: a library
// is the same when its simple name (case-insensitive), culture and public key token agree; the
// version is not compared, so a save written by an older or newer build of the game still loads,
// while a class of the same name from any other library does not.
//
// Generic names ("System.Collections.Generic.Dictionary`2[[WorldPos, Lib],[Block, Lib]]") match
// when the type names agree exactly and every argument matches in turn, libraries included.
#pragma once

#include <string_view>

namespace ew::nrbf {

bool LibraryMatches(std::string_view inStream, std::string_view wanted);
bool TypeNameMatches(std::string_view inStream, std::string_view wanted);

}  // namespace ew::nrbf
