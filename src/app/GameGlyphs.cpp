/*
 * Compiles the generated literals into a constant whose view stays valid for the whole run, and
 * registers them with the translation texts.
 */
#include "app/GameGlyphs.h"

#include <string>

#include "engine/ui/FontGlyphs.h"
#include "shell/ui/Texts.h"

namespace ew::app {

std::string_view SourceGlyphs() {
    static constexpr std::string_view glyphs =
#include "generated/GameGlyphs.inc"
        ;
    return glyphs;
}

void RegisterGameGlyphs() {
    ui::UiGlyphs().Add(SourceGlyphs());
    ui::RegisterStringTable(texts::AllTexts());
}

}  // namespace ew::app
