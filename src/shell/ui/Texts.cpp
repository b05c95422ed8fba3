#include "shell/ui/Texts.h"

#include <map>

#include "engine/scene/Services.h"

namespace ew::texts {
namespace {

std::map<std::string, std::string, std::less<>>& English() {
    static std::map<std::string, std::string, std::less<>> table;
    return table;
}

struct LanguageState {
    Language language = Language::Chinese;
};

}  // namespace

void Register(const Table& pairs) {
    for (const auto& [zh, en] : pairs) English()[zh] = en;
}

Language Current() { return Services::Current().Get<LanguageState>().language; }

void SetCurrent(Language language) { Services::Current().Get<LanguageState>().language = language; }

std::string In(Language language, const std::string& chinese) {
    if (language == Language::English) {
        auto it = English().find(chinese);
        if (it != English().end()) return it->second;
    }
    return chinese;
}

std::string Tr(const std::string& chinese) { return In(Current(), chinese); }

std::vector<std::string> AllTexts() {
    std::vector<std::string> all;
    for (const auto& [zh, en] : English()) {
        all.push_back(zh);
        all.push_back(en);
    }
    return all;
}

}  // namespace ew::texts
