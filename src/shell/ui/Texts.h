// The game's interface texts in the player's language. Every text the game shows is written in
// code in Chinese (the game's own texts) and goes through Tr, which gives the English text when
// English is the language in force and the table has one; a text without an English entry shows
// as written. Tables of (Chinese, English) pairs are registered per feature, next to its screens,
// before the screens are built (registering a pair again is harmless).
//
// The language in force belongs to the running game (its engine's services). Changing it bumps a
// version number; labels built through the screen helpers carry a LocalizedText component that
// sees the new version and shows its text again in the new language (LocalizedText.h).
#pragma once

#include <cstdint>
#include <optional>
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
// Raised by every change of the language in force; the texts on screen compare it with the one
// they were shown in.
std::uint64_t Version();

// `chinese` in the language in force.
std::string Tr(const std::string& chinese);
// `chinese` in `language`.
std::string In(Language language, const std::string& chinese);
// `pattern` (already in the language in force) with each "{}" replaced by `value`: texts that
// carry a name ("删除世界“{}”？") are translated whole, then filled.
std::string Fill(std::string pattern, std::string_view value);
// Whether the table has an English text for `chinese`.
bool HasEnglish(const std::string& chinese);

// Every text of both languages, for building the font's glyphs at start.
std::vector<std::string> AllTexts();

// "zh" and "en": how a language is kept in the preference store.
const char* LanguageCode(Language language);
std::optional<Language> LanguageFromCode(std::string_view code);

// The language of the system locale as the C library reads it: the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty decides; a locale starting with "zh" means Chinese, any
// other (and none at all) English.
Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);
// The same from this process's environment.
Language LanguageFromEnvironment();

}  // namespace ew::texts
