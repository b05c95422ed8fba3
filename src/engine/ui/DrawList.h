// What the interface looks like this frame, as a flat list of drawing commands per canvas, made
// without any graphics API so that tests can check draw order and geometry. The ImGui backend
// turns the commands into its draw lists.
//
// Draw space is y-down: window pixels for screen-space canvases, canvas units (x, -y) for
// world-space canvases, whose vertices the backend then projects through the camera.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace ew {
class GameObject;
class Scene;
class Texture2D;
}  // namespace ew

namespace ew::ui {

class Canvas;
class Graphic;
struct CanvasScreen;

enum class DrawOp { FillRect, StrokeRect, Image, Triangles, Text, FillCircle, PushClip, PopClip };
const char* DrawOpName(DrawOp op);

struct DrawCommand {
    DrawOp op = DrawOp::FillRect;
    const GameObject* source = nullptr;
    Rect rect;  // draw space; FillCircle: the circle's bounding square
    Vector4 color{1, 1, 1, 1};
    float rounding = 0;
    float thickness = 1;
    std::shared_ptr<Texture2D> texture;  // Image, Triangles (may be empty: plain colour)
    Vector2 uv0{0, 0};
    Vector2 uv1{1, 1};
    std::vector<Vector2> points;  // Triangles: three per triangle, draw space
    std::vector<Vector2> uvs;     // Triangles: one per point
    std::string text;
    float fontSize = 14;  // draw space
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    int caret = -1;             // Text of a focused input field: caret index in code points
    bool caretVisible = false;  // the caret blinks; the text still scrolls to keep it in view
};

struct CanvasDraw {
    const Canvas* canvas = nullptr;
    bool worldSpace = false;
    float scale = 1;  // draw-space units per canvas unit
    std::vector<DrawCommand> commands;
};

struct DrawFrame {
    std::vector<CanvasDraw> canvases;
    std::size_t commandCount() const;
};

// Passed to each drawable component while the frame is collected.
class DrawContext {
public:
    Rect rect;        // the element's rect in draw space
    float scale = 1;  // draw-space units per canvas unit
    float alpha = 1;  // canvas groups' alpha
    double time = 0;  // seconds, for caret blinking
    const GameObject* object = nullptr;

    // Adds a command for the current element; its alpha is multiplied by the groups' alpha.
    void Add(DrawCommand command);
    // The colour a graphic is drawn with: its own colour times the tint of a widget whose look
    // it is (pressed, highlighted, disabled), with alpha 0 for the check mark of a toggle that is off.
    Vector4 ColorOf(const Graphic& graphic) const;

    std::vector<DrawCommand>* out = nullptr;
    // the product of the tints of every widget whose look a graphic is, by graphic
    const std::unordered_map<const Graphic*, Vector4>* tints = nullptr;
};

// Implemented by every component that draws something.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void EmitDraw(DrawContext& ctx) const = 0;
};

// Every active root canvas in draw order; within a canvas, parents before children and
// siblings in order, the components of one object in their order. `screen` becomes the
// current CanvasScreen.
DrawFrame CollectDrawFrame(const Scene& scene, const CanvasScreen& screen, double time = 0);

}  // namespace ew::ui
