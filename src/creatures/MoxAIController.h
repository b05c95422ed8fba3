// The base of every creature's controller: it holds the creature's record, the game manager it
// offers itself to, and whether it is being talked to or carries its rider through the air. The
// creature manager steps every controller (OnUpdate each frame, OnFixedUpdate each physics step)
// and the player rides one through the RideableCreature side.
#pragma once

#include <memory>

#include "creatures/record/Creature.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "player/RideableCreature.h"

namespace ew {

class CompanionTargeting;
class GameObject;

class MoxAIController : public Component, public RideableCreature {
public:
    std::shared_ptr<Creature> creature;
    CompanionTargeting* gameManager = nullptr;  // set at spawn
    Handle<GameObject> RenderTextureCamera;     // the camera of the chat screen's portrait
    bool Chatting = false;                      // the chat or the love question is open for this creature
    // The design's `Flying`: the creature carries its rider through the air (scene data).
    bool flying = false;
    bool ridden = false;  // between MountUp and Dismount

    void MountUp(Transform& /*playerTran*/) override {}
    void Dismount() override {}
    virtual void OnFixedUpdate(float /*deltaTime*/) {}
    virtual void OnUpdate(float /*deltaTime*/) {}

    Vector3 position() const override;
    bool CanMount() const override { return creature && creature->CanMount(); }
    bool Flying() const override { return flying; }
};

}  // namespace ew
