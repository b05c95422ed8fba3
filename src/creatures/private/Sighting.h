// "Seen by a camera" for creatures, which ask it every frame: the same test as the renderer's
// IsVisibleToAnyCamera (an enabled renderer whose world box is in the view of an active camera
// drawing its layer), but with the scene's cameras gathered once for a while instead of by a walk
// over every object of the scene for each creature and frame. The list is kept per engine and
// gathered again every `kRefreshFrames` frames, or at once when one of its cameras is gone.
#pragma once

namespace ew {

class MeshRenderer;

inline constexpr int kRefreshFrames = 30;

bool SeenByACamera(const MeshRenderer& renderer);

}  // namespace ew
