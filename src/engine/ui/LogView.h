// A scrolling list of coloured text lines in a dark box: the on-screen log console. The console
// component of the game fills `lines` (or calls AddLine) and sets `scroll.y` very large to
// follow the newest line; the view clamps it to the end when it draws. Drag or wheel to scroll.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/EventTarget.h"
#include "engine/ui/Graphic.h"

namespace ew::ui {

struct LogLine {
    std::string text;
    Vector4 color{1, 1, 1, 1};
};

class LogView : public Graphic, public EventTarget {
public:
    LogView();

    std::vector<LogLine> lines;
    Vector2 scroll{0, 0};  // canvas units down from the first line
    int fontSize = 18;
    std::size_t maxLines = 1000;  // the oldest lines go first

    void AddLine(std::string text, const Vector4& color);
    void Clear() { lines.clear(); }
    float lineHeight() const { return static_cast<float>(fontSize) * 1.3f; }
    // The largest useful scroll for the view's current height.
    float maxScroll() const;

    unsigned eventCaps() const override { return kDrag | kScroll; }
    void OnDrag(PointerEvent& e) override;
    void OnScroll(PointerEvent& e) override;
    void EmitDraw(DrawContext& ctx) const override;
};

}  // namespace ew::ui
