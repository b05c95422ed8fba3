// The happiness meter.
#include "happiness/AIHappiness.h"

#include <algorithm>
#include <cmath>

#include "creatures/MoxAIController.h"
#include "creatures/record/Creature.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

namespace ew {

// Turns a creature's happiness into a bar fill and one visible face picture. OnUpdate reads the
// value from the creature given to SetPony and passes it to SetHappiness, which asks FaceIndex for
// the picture and, for the floating meter, places it over the creature and turns it with the
// camera. The floating meter drops its creature after each update, so SetPony must be called again
// before the next one to keep it visible.
int AIHappiness::FaceIndex(float happiness, int faces) {
    if (faces <= 0) return -1;
    if (std::isnan(happiness)) return 0;
    // With 5 faces, 0.5 gives 2.4 and face 2, while 1 gives 4.4 and face 4; the clamp precedes the
    // cast so that huge values still fit an int.
    const float raw = std::trunc((happiness + 0.1f) * static_cast<float>(faces - 1));
    return static_cast<int>(std::clamp(raw, 0.0f, static_cast<float>(faces - 1)));
}

void AIHappiness::SetPony(MoxAIController* controller) {
    aiController = controller ? controller->handle<MoxAIController>() : Handle<MoxAIController>();
}

void AIHappiness::SetHappiness(float happiness) {
    if (ui::Image* bar = fillBar.Get()) bar->fillAmount = std::isnan(happiness) ? 0 : std::clamp(happiness, 0.0f, 1.0f);
    const int shown = FaceIndex(happiness, static_cast<int>(emojiFaces.size()));
    for (std::size_t i = 0; i < emojiFaces.size(); ++i)
        if (GameObject* face = emojiFaces[i].Get()) face->SetActive(static_cast<int>(i) == shown);

    MoxAIController* creature = aiController.Get();
    GameObject* meter = happinessMeter.Get();
    if (!goAboveCharacter || !creature || !meter) return;
    meter->transform().SetPosition(creature->position() + Vector3(0, kHeightAbove, 0));
    if (Camera* camera = Camera::main()) {
        Vector3 forward = camera->transform().forward();
        forward.y = 0;
        // A camera looking straight up or down leaves no level direction to normalize, so the
        // meter keeps its last rotation.
        if (glm::length(forward) > 1e-5f)
            meter->transform().LookAt(meter->transform().position() + glm::normalize(forward));
    }
}

void AIHappiness::OnUpdate(float /*deltaTime*/) {
    MoxAIController* creature = aiController.Get();
    const bool shown = creature && creature->creature;
    if (goAboveCharacter) {
        if (GameObject* meter = happinessMeter.Get()) meter->SetActive(shown);
        if (shown) SetHappiness(creature->creature->Happiness());
        aiController.Reset();  // the game manager offers it again next frame
    } else if (shown) {
        SetHappiness(creature->creature->Happiness());
    }
}

}  // namespace ew
