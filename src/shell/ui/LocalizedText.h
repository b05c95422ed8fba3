// A label that follows the language in force. It keeps the label's text in the game's own
// language (Chinese) and shows it through Tr; when the player switches the language, the next
// frame shows it again in the new one (a hidden label catches up when it is shown). The screen
// helpers put one on every label they make with a Chinese text; code that later changes such a
// label's text goes through SetLocalizedText, so the label does not fall back to its first text.
// A text made of parts (a caption and a name) is given as a composer that is run again at each
// change of language.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace ew::ui {
class Text;
}

namespace ew {

class LocalizedText : public Component {
public:
    // The text in Chinese; the label shows Tr(chinese).
    void SetSource(const std::string& chinese);
    // The text made anew in the language in force by `compose` (which calls Tr on its parts).
    void SetComposer(std::function<std::string()> compose);
    const std::string& source() const { return source_; }

    // Shows the text in the language in force now.
    void Refresh();

    void OnEnable() override { RefreshIfStale(); }
    void Update() override { RefreshIfStale(); }

private:
    void RefreshIfStale();

    std::string source_;
    std::function<std::string()> compose_;
    std::uint64_t shownVersion_ = 0;
    bool shown_ = false;
};

// Shows `chinese` on `label` in the language in force and keeps it so through changes of
// language (adding the component when the label has none). Returns `label`.
ui::Text* SetLocalizedText(ui::Text* label, const std::string& chinese);
ui::Text* SetLocalizedText(ui::Text* label, std::function<std::string()> compose);

}  // namespace ew
