// The classes that occur in save files, registered with the serialiser under the names and
// member lists the phone game's files use: Save, WorldPos, Creature (with Creature+CreatureType)
// and every block kind. A new block kind must be added here, or saving a chunk that holds one
// fails (the test over every catalogue kind catches a forgotten one).
#pragma once

#include <string>

#include "engine/nrbf/ClassMap.h"

namespace ew {

void RegisterSaveClasses(nrbf::ClassMap& map);

// The registry under the default library name (kDefaultLibraryName), built on first use.
const nrbf::ClassMap& SaveClassMap();

}  // namespace ew
