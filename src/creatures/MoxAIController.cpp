// The controller base: where the creature is, for the nearest-companion choice.
#include "creatures/MoxAIController.h"

#include "engine/scene/Transform.h"

namespace ew {

Vector3 MoxAIController::position() const {
    return transform().position();
}

}  // namespace ew
