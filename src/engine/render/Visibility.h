// "Visible to a camera" without drawing anything: a renderer's world bounds tested against the
// view frustum of every camera of its scene that is on and draws the renderer's layer. Headless
// runs (no window, no GL) answer exactly as windowed ones, which matters because game logic hangs
// on it (a creature offers itself as the player's target while it can be seen).
//
// A camera with a target texture uses that texture's shape; a camera drawing to the screen uses
// the view size kept in the engine's services (`ViewSize`, which the windowed runner keeps equal
// to the window and headless runs leave at 1280 × 720). Occlusion is not considered: a renderer
// behind a hill still counts as visible, as a frustum test alone has it.
#pragma once

#include "engine/render/Frustum.h"

namespace ew {

class Camera;
class Component;
class MeshRenderer;

// The screen cameras' target size, one per engine (see Services).
struct ViewSize {
    int width = 1280;
    int height = 720;
};

// The world-space box around the renderer's mesh; invalid without a mesh or with an empty one.
Bounds WorldBounds(const MeshRenderer& renderer);

// Whether the box lies (partly) inside the camera's view at this aspect (width over height).
bool IsInView(const Bounds& worldBounds, const Camera& camera, float aspect);

// The aspect a camera draws at: its target texture's, else the view size of its engine.
float ViewAspect(const Camera& camera);

// True when the renderer is enabled on an active object and some active, enabled camera of its
// scene that draws its layer has its bounds in view.
bool IsVisibleToAnyCamera(const MeshRenderer& renderer);

}  // namespace ew
