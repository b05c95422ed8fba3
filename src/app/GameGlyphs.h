// The characters the interface font is built with at start: every character the game's sources
// write (their texts are Chinese literals, collected by the build) and every text of the
// translation tables. The font atlas is rebuilt whenever a text brings a new character, which
// takes a long frame; with these in the set from the start, a panel or dialog that first shows
// later in the game (the video panel, a message) finds its characters already there.
#pragma once

#include <string_view>

namespace ew::app {

// Every character beyond ASCII in the game's sources, as the build collected them.
std::string_view SourceGlyphs();

// Adds SourceGlyphs() and the texts of the translation tables registered so far to the
// interface's glyph set. Call it at start, and again after building screens that register tables.
void RegisterGameGlyphs();

}  // namespace ew::app
