/*
 * Translates by using the Chinese text itself as the key into one English table shared by the
 * whole process. The language and its version belong to the current Services, and SetCurrent
 * raises the version so that labels can notice a change. A text without an entry is shown in
 * Chinese.
 */
#include "shell/ui/Texts.h"

#include <cstdlib>
#include <map>

#include "engine/scene/Services.h"

namespace ew::texts {
namespace {

std::map<std::string, std::string, std::less<>>& English() {
    // Made on first use, so Register works even when called before main.
    static std::map<std::string, std::string, std::less<>> table;
    return table;
}

struct LanguageState {
    Language language = Language::Chinese;
    std::uint64_t version = 0;
};

LanguageState& State() { return Services::Current().Get<LanguageState>(); }

}  // namespace

void Register(const Table& pairs) {
    for (const auto& [zh, en] : pairs) English()[zh] = en;
}

Language Current() { return State().language; }

void SetCurrent(Language language) {
    LanguageState& state = State();
    // Setting the same language again keeps the version, so labels are not redone for nothing.
    if (state.language == language) return;
    state.language = language;
    ++state.version;
}

std::uint64_t Version() { return State().version; }

std::string In(Language language, const std::string& chinese) {
    if (language == Language::English) {
        auto it = English().find(chinese);
        if (it != English().end()) return it->second;
    }
    return chinese;
}

std::string Tr(const std::string& chinese) { return In(Current(), chinese); }

std::string Fill(std::string pattern, std::string_view value) {
    // The search resumes after the inserted value, so a "{}" inside the value is not filled again
    // and the loop ends. Every "{}" of the pattern gets the same value.
    for (std::size_t at = pattern.find("{}"); at != std::string::npos; at = pattern.find("{}", at + value.size()))
        pattern.replace(at, 2, value);
    return pattern;
}

bool HasEnglish(const std::string& chinese) { return English().contains(chinese); }

std::vector<std::string> AllTexts() {
    std::vector<std::string> all;
    for (const auto& [zh, en] : English()) {
        all.push_back(zh);
        all.push_back(en);
    }
    return all;
}

const char* LanguageCode(Language language) { return language == Language::English ? "en" : "zh"; }

std::optional<Language> LanguageFromCode(std::string_view code) {
    if (code == "zh") return Language::Chinese;
    if (code == "en") return Language::English;
    return std::nullopt;
}

// The first value that is neither null nor empty decides: with lcAll empty, lcMessages null and
// lang "zh_CN.UTF-8" the result is Chinese. A set value of any other language gives English, even
// if a later one starts with zh.
Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (!value || !*value) continue;
        const std::string_view locale(value);
        return locale.starts_with("zh") ? Language::Chinese : Language::English;
    }
    return Language::English;
}

Language LanguageFromEnvironment() {
    return LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace ew::texts
