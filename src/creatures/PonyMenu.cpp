// Riding and the love video from the creature panel.
#include "creatures/PonyMenu.h"

#include "creatures/CompanionTargeting.h"
#include "creatures/MoxAIController.h"
#include "creatures/MoxDragonController.h"
#include "engine/scene/GameObject.h"
#include "player/PlayerController.h"
#include "rewards/ADManager.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "world/GameConstants.h"

namespace ew {

using rewards::ADManager;
using rewards::ADName;

void PonyMenu::MountPony() {
    // Requested before the target is looked up, so it does not depend on whether a ride follows.
    ADManager::ShowAD(ADName::ControlAD, nullptr);
    MoxAIController* target = gameManager ? gameManager->GetTargetPony() : nullptr;
    // A target found here also means gameManager is set, which the next use relies on.
    if (!target || !target->creature || !target->creature->CanMount())
        return;
    if (PlayerController* player = gameManager->GetPlayerController())
        player->MountUp(target);
    if (GameObject* b = dismountButton.Get())
        b->SetActive(true);
    // Only dragons have a fire breath, so for a pony the button is left as it is.
    if (dynamic_cast<MoxDragonController*>(target)) {
        if (GameObject* b = fireButton.Get())
            b->SetActive(true);
    }
}

void PonyMenu::LoveButton() {
    MoxAIController* target = gameManager ? gameManager->GetTargetPony() : nullptr;
    if (!target)
        return;
    // Remembered past this call, because the video ends later, when the player may be looking at
    // another creature.
    asked_ = target->handle<MoxAIController>();
    target->Chatting = true;
    Handle<MoxAIController> asked = asked_;
    Handle<PonyMenu> self = handle<PonyMenu>();
    // The answer comes back later, so the callback holds handles instead of pointers: the creature
    // or the panel may be gone by then.
    MoxMessageBox::Show("飞龙的喜爱", "你想要观看视频免费获得飞龙的好感度嘛?", MoxMsgBoxType::ADVERT,
                        [asked, self](MoxMsgBoxResponse response) {
                            // Released on every answer, before the answer is examined; otherwise a
                            // refusal would leave the creature standing still.
                            if (MoxAIController* c = asked.Get())
                                c->Chatting = false;
                            if (response != MoxMsgBoxResponse::ADVERT)
                                return;
                            ADManager::ShowAD(ADName::AdorationVideo, [self] {
                                if (PonyMenu* menu = self.Get())
                                    menu->VideoWatched(GameConstants::LoveVideoId);
                            });
                        });
}

void PonyMenu::VideoWatched(const std::string& videoId) {
    if (videoId != GameConstants::LoveVideoId)
        return;
    // Nothing happens if the creature has gone since the question was asked.
    MoxAIController* c = asked_.Get();
    if (c && c->creature)
        c->creature->Happiness(1);
}

}  // namespace ew
