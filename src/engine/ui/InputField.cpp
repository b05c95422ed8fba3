// Text entry: focus, editing keys, UTF-8 text input and the character limit.
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Style.h"

namespace ew::ui {
namespace {

// The characters of `text` the field takes. Bytes that are not UTF-8 are nothing the player
// typed, so the field drops them instead of showing them as U+FFFD.
std::u32string Characters(std::string_view text) {
    std::u32string out;
    for (utf8::Step s : utf8::Steps(text)) {
        if (s.valid)
            out.push_back(s.codePoint);
    }
    return out;
}

}  // namespace

std::string InputField::Limit(const std::string& text) const {
    if (characterLimit <= 0)
        return text;
    // The limit counts characters but substr counts bytes, so it is converted first: a limit of 2
    // on three Chinese characters of three bytes each cuts at byte 6.
    std::size_t cut = utf8::ByteOffset(text, static_cast<std::size_t>(characterLimit));
    return text.substr(0, cut);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = Limit(utf8::Encode(Characters(text)));
    // The text may have become shorter, so the caret is pulled back to its end at most. A focused
    // field moves the caret to the end, ready for further typing.
    caret_ = std::min(caret_, static_cast<int>(utf8::Length(text_)));
    if (focused_)
        caret_ = static_cast<int>(utf8::Length(text_));
}

void InputField::SetText(const std::string& text) {
    std::string old = text_;
    SetTextWithoutNotify(text);
    // Compares the stored result, not the argument: with a limit of 3 and \"abc\" in the field,
    // setting \"abcd\" changes nothing and reports nothing.
    if (text_ != old)
        onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int position) {
    caret_ = std::clamp(position, 0, static_cast<int>(utf8::Length(text_)));
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable())
        return;
    // Set before the event system is told, so that an OnSelect arriving from the selection change
    // finds the field focused and returns at once.
    focused_ = true;
    caret_ = static_cast<int>(utf8::Length(text_));
    EventSystem* es = EventSystem::current();
    if (es && es->selectedObject() != gameObject())
        es->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (focused_)
        EndEdit(false);
}

void InputField::EndEdit(bool submit) {
    // Cleared before the selection is dropped; otherwise OnDeselect would see a focused field and
    // end the same edit a second time.
    focused_ = false;
    EventSystem* es = EventSystem::current();
    if (es && es->selectedObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
    // handlers often clear the field, so they get a copy
    std::string value = text_;
    if (submit)
        onSubmit.Invoke(value);
    onEndEdit.Invoke(value);
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    if (focused_)
        EndEdit(false);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_)
        EndEdit(false);
}

void InputField::Insert(const std::string& text) {
    std::u32string incoming;
    for (char32_t cp : Characters(text)) {
        // A line break survives only in MultiLineNewline; other control characters are dropped in
        // every line type, so pasted lines run together in the other two.
        bool newline = cp == '\n' && lineType == LineType::MultiLineNewline;
        if ((cp < 0x20 && !newline) || cp == 0x7F)
            continue;
        incoming.push_back(cp);
    }
    std::u32string cps = utf8::Decode(text_);
    if (characterLimit > 0) {
        // The new text is shortened, never the text already there. With a limit of 5 and four
        // characters present, inserting \"xyz\" adds only \"x\"; a field already over its limit
        // has room 0.
        std::size_t room = cps.size() < static_cast<std::size_t>(characterLimit)
                               ? static_cast<std::size_t>(characterLimit) - cps.size()
                               : 0;
        if (incoming.size() > room)
            incoming.resize(room);
    }
    if (incoming.empty())
        return;
    int at = std::clamp(caret_, 0, static_cast<int>(cps.size()));
    cps.insert(cps.begin() + at, incoming.begin(), incoming.end());
    caret_ = at + static_cast<int>(incoming.size());
    text_ = utf8::Encode(cps);
    onValueChanged.Invoke(text_);
}

bool InputField::OnKeyDown(const std::string& key) {
    if (!focused_)
        return false;
    // Editing works on decoded characters because the caret counts characters: one backspace
    // removes a whole Chinese character, not one of its bytes.
    std::u32string cps = utf8::Decode(text_);
    int n = static_cast<int>(cps.size());
    caret_ = std::clamp(caret_, 0, n);
    // Writes the edited characters back before reporting, so handlers already see the new text.
    // Backspace moves the caret first for the same reason.
    auto changed = [&] {
        text_ = utf8::Encode(cps);
        onValueChanged.Invoke(text_);
    };
    if (key == "backspace") {
        if (caret_ > 0) {
            cps.erase(cps.begin() + caret_ - 1);
            --caret_;
            changed();
        }
    } else if (key == "delete") {
        if (caret_ < n) {
            cps.erase(cps.begin() + caret_);
            changed();
        }
    } else if (key == "left") {
        caret_ = std::max(0, caret_ - 1);
    } else if (key == "right") {
        caret_ = std::min(n, caret_ + 1);
    } else if (key == "home") {
        caret_ = 0;
    } else if (key == "end") {
        caret_ = n;
    } else if (key == "return" || key == "keypad enter" || key == "enter") {
        // The line break goes through Insert and so respects the character limit. The other line
        // types, MultiLineSubmit included, submit and give up the focus.
        if (lineType == LineType::MultiLineNewline) {
            Insert("\n");
        } else {
            EndEdit(true);
        }
    } else if (key == "escape") {
        // Escape leaves the edited text as it is and reports onEndEdit without onSubmit.
        EndEdit(false);
    }
    // every key belongs to the field while the player types in it
    return true;
}

bool InputField::OnTextInput(const std::string& text) {
    if (!focused_)
        return false;
    Insert(text);
    return true;
}

void InputField::EmitDraw(DrawContext& ctx) const {
    const Style& st = style();
    Vector4 tint = CurrentTint();
    if (DrawsOwnLook()) {
        DrawCommand bg;
        bg.op = DrawOp::FillRect;
        bg.rect = ctx.rect;
        bg.rounding = st.rounding * 0.5f * ctx.scale;
        bg.color = st.inputBackground * tint;
        ctx.Add(bg);
        DrawCommand border = bg;
        border.op = DrawOp::StrokeRect;
        border.thickness = st.borderWidth * ctx.scale;
        border.color = (focused_ ? st.accent : st.border) * tint;
        ctx.Add(border);
    }
    float px = static_cast<float>(fontSize > 0 ? fontSize : st.fontSize) * ctx.scale;
    // Padding follows the font size: 20 pixels of text leave 8 at the left and right and 4 at the
    // top and bottom. The clamps keep a tiny field from getting a negative size.
    float pad = px * 0.4f;
    Rect inner{ctx.rect.x + pad, ctx.rect.y + pad * 0.5f, std::max(0.0f, ctx.rect.width - 2 * pad),
               std::max(0.0f, ctx.rect.height - pad)};
    // Text longer than the field is cut at the inner rectangle. This push must stay paired with
    // the PopClip at the end, or the clip would carry over to later commands.
    DrawCommand clip;
    clip.op = DrawOp::PushClip;
    clip.rect = inner;
    ctx.Add(clip);
    DrawCommand t;
    t.op = DrawOp::Text;
    t.rect = inner;
    t.fontSize = px;
    t.wrap = lineType != LineType::SingleLine;
    t.alignment = lineType == LineType::SingleLine ? TextAnchor::MiddleLeft : TextAnchor::UpperLeft;
    bool showPlaceholder = text_.empty() && !placeholder.empty();
    t.text = showPlaceholder ? placeholder : text_;
    t.color = (showPlaceholder ? st.placeholder : (textColor.a > 0 ? textColor : st.inputText)) * tint;
    if (focused_) {
        // The placeholder is not part of the text, so the caret stands before it.
        t.caret = showPlaceholder ? 0 : caret_;
        // Blinks with a period of 1 in ctx.time: at 0.3 the product truncates to 0 and the caret
        // shows, at 0.7 it truncates to 1 and the caret is hidden.
        t.caretVisible = static_cast<long long>(ctx.time * 2) % 2 == 0;
    }
    ctx.Add(t);
    DrawCommand pop;
    pop.op = DrawOp::PopClip;
    ctx.Add(pop);
}

}  // namespace ew::ui
