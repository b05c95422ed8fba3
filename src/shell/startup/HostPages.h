// The start screen's links to what the host application provides: the page of more games, the
// privacy policy, the service mailbox line and the button that erases the player's data after
// asking in a panel of its own. Each asks the host when it comes up and hides when the host has
// nothing for it, so a host without these services shows none of them.
#pragma once

namespace ew {
class GameObject;
class Scene;
}  // namespace ew

namespace rewards {
class ClearPackageData;
class EmailManager;
class MoreGameManager;
class PolicyManager;
}  // namespace rewards

namespace shell {

struct HostPages {
    rewards::MoreGameManager* moreGames = nullptr;
    rewards::PolicyManager* policy = nullptr;
    rewards::EmailManager* mailbox = nullptr;
    rewards::ClearPackageData* erase = nullptr;
    ew::GameObject* eraseConfirm = nullptr;  // the erase button's panel: raise it over the screen
};

// Builds them on the start screen's canvas (its reference resolution, 1280 x 720), while the
// scene is still inactive.
HostPages BuildHostPages(ew::Scene& scene, ew::GameObject* canvas);

}  // namespace shell
