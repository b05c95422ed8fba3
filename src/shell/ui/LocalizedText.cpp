/*
 * Keeps a label in step with the language by comparing texts::Version with the version last shown,
 * so a frame without a change costs one comparison. Setting a source drops the composer and the
 * reverse, so one of them decides the text.
 */
#include "shell/ui/LocalizedText.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/ui/Texts.h"

namespace ew {

void LocalizedText::SetSource(const std::string& chinese) {
    source_ = chinese;
    compose_ = nullptr;
    Refresh();
}

void LocalizedText::SetComposer(std::function<std::string()> compose) {
    source_.clear();
    compose_ = std::move(compose);
    Refresh();
}

void LocalizedText::Refresh() {
    shownVersion_ = texts::Version();
    // Needed because both versions start at 0, so the comparison alone would miss the first
    // showing.
    shown_ = true;
    if (auto* label = GetComponent<ui::Text>())
        label->text = compose_ ? compose_() : texts::Tr(source_);
}

void LocalizedText::RefreshIfStale() {
    if (!shown_ || shownVersion_ != texts::Version())
        Refresh();
}

namespace {

LocalizedText* LocalizerOf(ui::Text* label) {
    auto* l = label->GetComponent<LocalizedText>();
    return l ? l : label->gameObject()->AddComponent<LocalizedText>();
}

}  // namespace

ui::Text* SetLocalizedText(ui::Text* label, const std::string& chinese) {
    if (label)
        LocalizerOf(label)->SetSource(chinese);
    return label;
}

ui::Text* SetLocalizedText(ui::Text* label, std::function<std::string()> compose) {
    if (label)
        LocalizerOf(label)->SetComposer(std::move(compose));
    return label;
}

}  // namespace ew
