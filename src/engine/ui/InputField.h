// A one-line (or multi-line) text entry. It takes the keyboard focus when pressed and gives it
// up when something else is pressed, when it is hidden, or on Enter (single line) or Escape.
// Text comes in as UTF-8 from the window's text input, so Chinese typed through an input
// method arrives whole; the character limit counts characters, not bytes.
//
// Enter reports onSubmit and then onEndEdit; losing the focus otherwise reports only onEndEdit.
#pragma once

#include <string>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace ew::ui {

enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
const char* LineTypeName(LineType type);

class InputField : public Selectable {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;
    Event<const std::string&> onEndEdit;

    int characterLimit = 0;  // 0: no limit
    LineType lineType = LineType::SingleLine;
    std::string placeholder;
    int fontSize = 0;               // 0: the style's size
    Vector4 textColor{0, 0, 0, 0};  // alpha 0: the style's colour

    const std::string& text() const { return text_; }
    void SetText(const std::string& text);  // reports onValueChanged when it changes
    void SetTextWithoutNotify(const std::string& text);
    int caretPosition() const { return caret_; }  // in characters
    void SetCaretPosition(int position);

    bool isFocused() const { return focused_; }
    void ActivateInputField();    // takes the keyboard focus
    void DeactivateInputField();  // gives it up, reporting onEndEdit

    unsigned eventCaps() const override { return Selectable::eventCaps() | kPointerClick | kSelect; }
    void OnSelect() override;
    void OnDeselect() override;
    bool OnKeyDown(const std::string& key) override;
    bool OnTextInput(const std::string& text) override;
    void OnDisable() override;
    void EmitDraw(DrawContext& ctx) const override;

private:
    std::string Limit(const std::string& text) const;
    void Insert(const std::string& utf8);
    void EndEdit(bool submit);

    std::string text_;
    int caret_ = 0;
    bool focused_ = false;
};

}  // namespace ew::ui
