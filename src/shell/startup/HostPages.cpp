/*
 * Places three link buttons, a mailbox line and a hidden confirmation panel on a canvas, and
 * attaches the rewards component that runs each service. No click listener is added here: the
 * components sit on the buttons they serve or receive handles to the widgets they need. The
 * returned pointers let the caller reach the components and move the confirmation panel in the
 * drawing order.
 */
#include "shell/startup/HostPages.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/ClearPackageData.h"
#include "rewards/EmailManager.h"
#include "rewards/MoreGameManager.h"
#include "rewards/PolicyManager.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"

namespace shell {

using namespace ew;
using namespace ew::uib;

HostPages BuildHostPages(Scene& scene, GameObject* canvas) {
    // The first string of each pair is the same text that is passed as a caption below, so a
    // reworded caption has to be changed in both places.
    texts::Register({{"更多游戏", "More games"},
                     {"隐私政策", "Privacy policy"},
                     {"删除我的数据", "Delete my data"},
                     {"删除数据", "Delete data"},
                     {"确定要删除全部游戏数据吗？", "Delete all of the game's data?"},
                     {"删除", "Delete"},
                     {"取消", "Cancel"}});
    HostPages out;
    // a column at the right of the play buttons, where the screen is empty sky
    const Vector2 anchor{1, 0.5f};
    // The buttons are 64 high and 80 apart (40, -40, -120), which leaves gaps of 16.
    const Vector2 size{280, 64};
    ui::Button* more = MakeButton(scene, canvas, "More Games", "更多游戏", kSecondary, anchor, size, {-40, 40});
    out.moreGames = more->gameObject()->AddComponent<rewards::MoreGameManager>();
    ui::Button* policy = MakeButton(scene, canvas, "Privacy Policy", "隐私政策", kSecondary, anchor, size, {-40, -40});
    out.policy = policy->gameObject()->AddComponent<rewards::PolicyManager>();
    ui::Button* erase = MakeButton(scene, canvas, "Delete My Data", "删除我的数据", kDanger, anchor, size, {-40, -120});

    // the service mailbox along the bottom edge, over the ground; filled in by the host's answer
    GameObject* mail = Box(scene, "Service Mailbox", canvas, {1, 0}, {640, 44}, {-40, 24});
    auto* mailbox = mail->AddComponent<rewards::EmailManager>();
    ui::Text* mailText = Label(mail, "", 26, ui::TextAnchor::MiddleRight, kBody);
    // The line is display only, so it must not catch pointer events over its 640-unit width.
    mailText->raycastTarget = false;
    mailbox->EmailNum = mailText->handle<ui::Text>();
    out.mailbox = mailbox;

    // the erase asks here first; Yes hands the erase to the host, which may ask again
    GameObject* confirm = Stretched(scene, "Delete Data Panel", canvas);
    GameObject* window = DialogWindow(scene, confirm, {620, 320});
    Label(Box(scene, "Title", window, {0.5f, 1}, {560, 64}, {0, -20}), "删除数据", 40, ui::TextAnchor::MiddleCenter, kHeading);
    Label(Box(scene, "Question", window, {0.5f, 0.5f}, {560, 80}, {0, 10}), "确定要删除全部游戏数据吗？", 30);
    ui::Button* yes = MakeButton(scene, window, "Yes", "删除", kDanger, {0.5f, 0}, {220, 72}, {-130, 28});
    ui::Button* no = MakeButton(scene, window, "No", "取消", kSecondary, {0.5f, 0}, {220, 72}, {130, 28});
    confirm->SetActive(false);
    // This component belongs to the erase button, not to the confirmation panel, which is already
    // inactive at this point. It reaches the panel and its two answers through the handles set
    // here.
    out.erase = erase->gameObject()->AddComponent<rewards::ClearPackageData>();
    out.erase->pop = confirm->handle();
    out.erase->yes = yes->handle<ui::Button>();
    out.erase->no = no->handle<ui::Button>();
    out.eraseConfirm = confirm;
    return out;
}

}  // namespace shell
