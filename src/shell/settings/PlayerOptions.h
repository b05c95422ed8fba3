// The settings this game adds to the three of its settings screen: the interface language, an
// inverted vertical look and the camera's field of view. Each lives in the preference store under
// its own key and is read from there when used (the look reads them every frame), so a change on
// the settings screen applies at once and an erased store goes back to the defaults.
//
// The language: the stored choice ("zh" or "en") when there is one, otherwise the system locale's
// (LanguageFromEnvironment). Nothing is stored until the player picks one, so a game that was
// never told follows the system's language.
#pragma once

#include "shell/ui/Texts.h"

namespace shell {

inline constexpr const char* kLanguageKey = "Language";        // text "zh" or "en"
inline constexpr const char* kInvertLookKey = "InvertLook";    // flag
inline constexpr const char* kFieldOfViewKey = "FieldOfView";  // float, degrees (vertical)

inline constexpr float kDefaultFieldOfView = 60;
inline constexpr float kMinFieldOfView = 50;
inline constexpr float kMaxFieldOfView = 110;

// The language to start with: the stored one, else the system locale's.
ew::texts::Language StartLanguage();
// Puts the start language in force in the running game.
void ApplyStartLanguage();
// The player's choice: in force at once and stored.
void ChooseLanguage(ew::texts::Language language);

bool InvertLook();
void SetInvertLook(bool invert);

// The stored field of view within [kMinFieldOfView, kMaxFieldOfView]; the default for a value
// out of range (a hand-edited store).
float FieldOfView();
void SetFieldOfView(float degrees);

}  // namespace shell
