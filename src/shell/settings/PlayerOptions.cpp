/*
 * Reads and writes three options straight through the preference store, with no copy kept here;
 * only the language is also put in force in the running game.
 */
#include "shell/settings/PlayerOptions.h"

#include <cmath>

#include "persistence/prefs/Serialization.h"

namespace shell {

using ew::texts::Language;

Language StartLanguage() {
    if (auto stored = ew::texts::LanguageFromCode(Serialization::GetString(kLanguageKey, "")))
        return *stored;
    return ew::texts::LanguageFromEnvironment();
}

void ApplyStartLanguage() {
    ew::texts::SetCurrent(StartLanguage());
}

void ChooseLanguage(Language language) {
    ew::texts::SetCurrent(language);
    Serialization::SetString(kLanguageKey, ew::texts::LanguageCode(language));
}

bool InvertLook() {
    return Serialization::GetBool(kInvertLookKey, false);
}

void SetInvertLook(bool invert) {
    Serialization::SetBool(kInvertLookKey, invert);
}

float FieldOfView() {
    const float v = Serialization::GetFloat(kFieldOfViewKey, kDefaultFieldOfView);
    if (!std::isfinite(v) || v < kMinFieldOfView || v > kMaxFieldOfView)
        return kDefaultFieldOfView;
    return v;
}

void SetFieldOfView(float degrees) {
    // Stops NaN, which fmax would otherwise turn into the minimum. Finite values are clamped: 130
    // is stored as 110, whereas a stored 130 reads back as the default 60.
    if (!std::isfinite(degrees))
        return;
    Serialization::SetFloat(kFieldOfViewKey, std::fmin(std::fmax(degrees, kMinFieldOfView), kMaxFieldOfView));
}

}  // namespace shell
