/*
 * Builds the message box's object tree under a canvas and hands its parts to a MoxMessageBox
 * component, which from then on fills, shows and hides them. Texts are created empty because the
 * box writes them for each message. The click handlers are not attached during the build: they are
 * packed into wireButtons, which the box runs from its Start once its required parts are in place.
 */
#include "shell/messagebox/MessageBoxScreen.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"

namespace ew {

using namespace uib;

MoxMessageBox* BuildMessageBox(Scene& scene, GameObject* canvas) {
    const ui::Style& st = ui::style();
    texts::Register({{"是", "Yes"}, {"否", "No"}, {"确定", "OK"}, {"观看视频", "Watch video"}});
    GameObject* host = Stretched(scene, "MessageBox", canvas);
    auto* box = host->AddComponent<MoxMessageBox>();

    GameObject* panel = Stretched(scene, "MessageBox Panel", host);
    GameObject* frame = DialogWindow(scene, panel, {760, 420});
    box->PanelParent = panel;
    box->ScaleParent = frame;
    box->TitleLabel = Label(Box(scene, "Title", frame, {0.5f, 1}, {600, 72}, {0, -24}), "", 40,
                            ui::TextAnchor::MiddleCenter, kHeading);
    box->MainTextLabel = Label(Box(scene, "Text", frame, {0.5f, 0.5f}, {660, 170}, {0, 24}), "", 30);

    // the box shows and hides the countdown label's own object: the badge is drawn on it; a
    // countdown box has no buttons, so the badge takes their place
    GameObject* countdown = Box(scene, "Countdown", frame, {0.5f, 0}, {88, 88}, {0, 30});
    Fill(countdown, st.track, 44);
    box->CountdownText = Label(countdown, "", 36);
    // Hidden until LayoutButtons turns it on for a COUNTDOWN message.
    countdown->SetActive(false);

    // Yes and Advert take the left place, No the right; OK is alone in the middle
    const Vector2 size{260, 84};
    ui::Button* yes = MakeButton(scene, frame, "Yes", "是", st.button, {0.5f, 0}, size, {-150, 32});
    ui::Button* no = MakeButton(scene, frame, "No", "否", kSecondary, {0.5f, 0}, size, {150, 32});
    ui::Button* ok = MakeButton(scene, frame, "Ok", "确定", st.button, {0.5f, 0}, size, {0, 32});
    ui::Button* advert = MakeButton(scene, frame, "Advert", "观看视频", st.button, {0.5f, 0}, size, {-150, 32});
    box->ButtonYes = yes->gameObject();
    box->ButtonNo = no->gameObject();
    box->ButtonOk = ok->gameObject();
    box->ButtonAdvert = advert->gameObject();
    // The button pointers are captured by value, since these locals end with the build while the
    // function runs later. Each listener holds a plain pointer to the box, so the box has to live
    // as long as its buttons can be clicked.
    box->wireButtons = [yes, no, ok, advert](MoxMessageBox& b) {
        MoxMessageBox* target = &b;
        yes->onClick.AddListener([target] { target->ButtonYes_OnClick(); });
        no->onClick.AddListener([target] { target->ButtonNo_OnClick(); });
        ok->onClick.AddListener([target] { target->ButtonOk_OnClick(); });
        advert->onClick.AddListener([target] { target->ButtonAdvert_OnClick(); });
    };
    panel->SetActive(false);
    return box;
}

}  // namespace ew
