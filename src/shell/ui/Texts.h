// The game's interface texts in the player's language. Every text the game shows is written in
// code in Chinese (the game's own texts) and goes through Tr, which gives the English text when
// English is the language in force and the table has one; a text without an English entry shows
// as written. Tables of (Chinese, English) pairs are registered per feature at start.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ew::texts {

enum class Language { Chinese = 0, English = 1 };

using Table = std::vector<std::pair<std::string, std::string>>;  // (Chinese, English)

// Adds pairs to the process-wide table (the texts are constants of the game, like its code).
void Register(const Table& pairs);

// The language in force in the running game (its engine's services); Chinese by default.
Language Current();
void SetCurrent(Language language);

// `chinese` in the language in force.
std::string Tr(const std::string& chinese);
// `chinese` in `language`.
std::string In(Language language, const std::string& chinese);

// Every text of both languages, for building the font's glyphs at start.
std::vector<std::string> AllTexts();

}  // namespace ew::texts
