/*
 * Shows the worlds as a group of toggle rows and drives the name dialog and the delete question.
 * Clicks end in ChooseWorld or in a WorldFolders call; after a successful change the choice is
 * updated first and Refresh then rebuilds the rows from disk. The dialog serves both creating and
 * renaming, and renaming_ tells which, so OpenCreate or OpenRename must set it before ConfirmName
 * runs. The chosen name itself lives in WorldChoice, not in the panel.
 */
#include "shell/startup/WorldsPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/startup/WorldChoice.h"
#include "shell/ui/LocalizedText.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"
#include "world/WorldName.h"

namespace shell {
namespace {

using namespace ew;
using namespace ew::uib;
using ew::texts::Tr;

constexpr float kRowHeight = 52;
const Vector4 kProblem{1, 0.62f, 0.55f, 1};

}  // namespace

WorldFolders WorldsPanel::Folders() const {
    if (dataFolder)
        return WorldFolders(*dataFolder);
    // Looking up the data folder can throw, and Folders is reached from OnEnable and from button
    // listeners that do not catch it. The fallback path keeps the panel working, and later file
    // errors come back as a WorldProblem.
    try {
        return WorldFolders::InDataFolder();
    } catch (const std::filesystem::filesystem_error& e) {
        Log::Warning(std::string("Worlds: no data folder: ") + e.what());
        return WorldFolders(DataFolder::Resolve());
    }
}

void WorldsPanel::Refresh() {
    // BuildWorldsPanel adds the component before it sets list and group, so a Refresh in between
    // has nothing to fill.
    if (!list || !group)
        return;
    for (GameObject* old : rowObjects_) {
        old->SetActive(false);  // gone at once; destroyed at the end of the frame
        scene().Destroy(old);
    }
    rowObjects_.clear();
    rows_.clear();
    names_ = Folders().List();
    // a chosen world that is not listed (a --world never saved) is shown too, so the list says
    // what Play loads
    const std::string chosen = ChosenWorld().name;
    if (std::find(names_.begin(), names_.end(), chosen) == names_.end())
        names_.push_back(chosen);
    // The content is as tall as its rows: three worlds make 156. Rows start at -3, -55 and -107
    // and are 46 high, which leaves 6 between neighbours.
    list->sizeDelta.y = kRowHeight * static_cast<float>(names_.size());
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const std::string name = names_[i];
        ui::Toggle* t = MakeSegment(scene(), list->gameObject(), "World " + name, name, {0.5f, 1},
                                    {296, kRowHeight - 6}, {0, -kRowHeight * static_cast<float>(i) - 3}, nullptr);
        rowObjects_.push_back(t->gameObject());
        rows_.push_back(t);
    }
    // the chosen row first: in a group the last toggle on cannot be switched off
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (names_[i] == chosen)
            rows_[i]->SetIsOnWithoutNotify(true);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->SetGroup(group);
        if (names_[i] != chosen)
            rows_[i]->SetIsOnWithoutNotify(false);
        const std::string name = names_[i];
        // Added after the starting states are set, so building the list chooses nothing. The name
        // is captured by value because names_ is replaced at the next Refresh, and the row being
        // switched off reports false, which is ignored.
        rows_[i]->onValueChanged.AddListener([this, name](bool on) {
            if (on)
                Choose(name);
        });
    }
}

void WorldsPanel::Choose(const std::string& name) {
    // Choosing the same world again must not call the listener, which would act on a change that
    // did not happen.
    if (ChosenWorld().name == name)
        return;
    ChooseWorld(name);
    Log::Info("Worlds: chose " + name);
}

void WorldsPanel::OpenCreate() {
    // Empty means "make a new world" to ShowNameProblem and ConfirmName.
    renaming_.clear();
    if (nameTitle)
        SetLocalizedText(nameTitle, "新建世界");
    if (nameConfirm)
        SetLocalizedText(nameConfirm, "创建");
    // Set without notifying, so ShowNameProblem does not run for a text the player has not typed.
    if (nameField)
        nameField->SetTextWithoutNotify("");
    if (nameProblem)
        nameProblem->text.clear();
    if (nameDialog)
        nameDialog->SetActive(true);
    if (nameField) {
        nameField->placeholder = Tr("世界名称");
        nameField->ActivateInputField();
    }
}

void WorldsPanel::OpenRename() {
    // Copied, so the rename applies to the world that was chosen when the dialog opened.
    renaming_ = ChosenWorld().name;
    if (nameTitle) {
        // The composer runs again at a change of language, so it holds its own copy of the name
        // and does not depend on renaming_.
        const std::string from = renaming_;
        SetLocalizedText(nameTitle, [from] { return texts::Fill(Tr("重命名“{}”"), from); });
    }
    if (nameConfirm)
        SetLocalizedText(nameConfirm, "重命名");
    if (nameField)
        nameField->SetTextWithoutNotify(renaming_);
    if (nameProblem)
        nameProblem->text.clear();
    if (nameDialog)
        nameDialog->SetActive(true);
    if (nameField) {
        // The placeholder is a plain string with no LocalizedText behind it, so it is translated
        // anew at each opening.
        nameField->placeholder = Tr("世界名称");
        nameField->ActivateInputField();
    }
}

void WorldsPanel::ShowNameProblem() {
    if (!nameField || !nameProblem)
        return;
    const std::string name = nameField->text();
    WorldFolders folders = Folders();
    // Keeping the old name while renaming is allowed, although CheckNewName would answer Exists
    // for it.
    WorldProblem p = renaming_ == name ? WorldProblem::None : folders.CheckNewName(name);
    if (name.empty())
        p = WorldProblem::None;  // nothing typed yet is no mistake
    nameProblem->text = Tr(WorldProblemText(p));
}

// Returns true when the dialog is finished with, false when it stays open for another try.
bool WorldsPanel::ConfirmName() {
    if (!nameField)
        return false;
    const std::string name = nameField->text();
    // An unchanged name closes the dialog without touching the disk; Rename would refuse it as
    // already existing.
    if (!renaming_.empty() && name == renaming_) {
        CloseNameDialog();
        return true;
    }
    WorldFolders folders = Folders();
    // Both calls check the name again, so nothing depends on ShowNameProblem having run. An empty
    // name, about which ShowNameProblem keeps silent, is refused here.
    const WorldProblem p = renaming_.empty() ? folders.Create(name) : folders.Rename(renaming_, name);
    if (p != WorldProblem::None) {
        if (nameProblem)
            nameProblem->text = Tr(WorldProblemText(p));
        return false;
    }
    // a new world, or the renamed one, is the one Play loads
    ChooseWorld(name);
    CloseNameDialog();
    // Must follow ChooseWorld: after renaming a to b, a Refresh with a still chosen would add a to
    // the list again, as a chosen world that is not on disk.
    Refresh();
    return true;
}

void WorldsPanel::CloseNameDialog() {
    if (nameField)
        nameField->DeactivateInputField();
    if (nameDialog)
        nameDialog->SetActive(false);
}

void WorldsPanel::AskDelete() {
    // The question and the answer both use this copy, so a change of choice while the box is open
    // cannot redirect the delete.
    const std::string name = ChosenWorld().name;
    MoxMessageBox* box = MoxMessageBox::Instance();
    // a box that cannot show answers "yes" at once: never for a delete
    if (!box || !box->CanMsgBoxShow()) {
        Log::Warning("Worlds: no message box to confirm the delete of " + name + "; nothing is deleted");
        return;
    }
    // The answer may come after the panel is destroyed, so the callback keeps a handle and does
    // nothing when it yields null.
    Handle<WorldsPanel> self = handle<WorldsPanel>();
    MoxMessageBox::Show(Tr("删除世界"),
                        texts::Fill(Tr("确定要删除世界“{}”吗？\n它会被移到数据文件夹的 trash 文件夹里。"), name),
                        MoxMsgBoxType::YES_NO, [self, name](MoxMsgBoxResponse r) {
                            if (r != MoxMsgBoxResponse::YES)
                                return;
                            if (WorldsPanel* panel = self.Get())
                                panel->DeleteWorld(name);
                        });
}

WorldProblem WorldsPanel::DeleteWorld(const std::string& name) {
    WorldFolders folders = Folders();
    const WorldProblem p = folders.Trash(name);
    // On failure the choice and the rows stay as they are, since the world is still in place.
    if (p != WorldProblem::None) {
        MoxMessageBox::Show(Tr("删除世界"), Tr(WorldProblemText(p)), MoxMsgBoxType::OK);
        return p;
    }
    // Play must not keep pointing at a trashed world. Deleting world2 chooses world2 again, and
    // ChooseWorld still tells the listener, which Choose would skip.
    if (ChosenWorld().name == name)
        ChooseWorld(kDefaultWorldName);
    Refresh();
    return p;
}

WorldsPanel* BuildWorldsPanel(Scene& scene, GameObject* root) {
    // Registered before any label is made, so the first showing in English already finds its
    // texts.
    RegisterStartTexts();
    const ui::Style& st = ui::style();
    GameObject* card = Box(scene, "Worlds", root, {0, 0.5f}, {340, 430}, {40, -20});
    Fill(card, Vector4(0.10f, 0.12f, 0.16f, 0.78f), st.rounding * 2);
    Label(Box(scene, "Heading", card, {0.5f, 1}, {300, 52}, {0, -8}), "世界", 32, ui::TextAnchor::MiddleCenter,
          kHeading);

    // The mask clips the rows to this view. At 262 high it holds five rows of 52 (260); a sixth
    // needs scrolling. The content starts with height 0 and gets its real height from Refresh.
    GameObject* view = Box(scene, "World List", card, {0.5f, 1}, {300, 262}, {0, -62});
    Fill(view, Vector4(0, 0, 0, 0.2f), st.rounding);
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    view->AddComponent<ui::RectMask>();
    GameObject* content = Box(scene, "Content", view, {0.5f, 1}, {300, 0});
    scroll->SetContent(content->GetComponent<ui::RectTransform>());

    auto* panel = card->AddComponent<WorldsPanel>();
    panel->list = content->GetComponent<ui::RectTransform>();
    panel->group = content->AddComponent<ui::ToggleGroup>();
    ui::Button* create = MakeButton(scene, card, "New World", "新建", kSecondary, {0.5f, 0}, {96, 60}, {-104, 18});
    ui::Button* rename = MakeButton(scene, card, "Rename World", "重命名", kSecondary, {0.5f, 0}, {96, 60}, {0, 18});
    ui::Button* remove = MakeButton(scene, card, "Delete World", "删除", kDanger, {0.5f, 0}, {96, 60}, {104, 18});
    create->onClick.AddListener([panel] { panel->OpenCreate(); });
    rename->onClick.AddListener([panel] { panel->OpenRename(); });
    remove->onClick.AddListener([panel] { panel->AskDelete(); });

    // the name dialog, over everything of the start screen but the message box
    GameObject* dialog = Stretched(scene, "World Name Dialog", root);
    GameObject* window = DialogWindow(scene, dialog, {660, 360});
    panel->nameTitle = Label(Box(scene, "Title", window, {0.5f, 1}, {600, 64}, {0, -20}), "新建世界", 38,
                             ui::TextAnchor::MiddleCenter, kHeading);
    GameObject* fieldObject = Box(scene, "World Name", window, {0.5f, 1}, {540, 66}, {0, -104});
    panel->nameField = fieldObject->AddComponent<ui::InputField>();
    panel->nameField->characterLimit = static_cast<int>(ew::kMaxWorldNameLength) + 1;  // one more: too long shows why
    panel->nameField->fontSize = 30;
    panel->nameProblem = Label(Box(scene, "Problem", window, {0.5f, 1}, {600, 44}, {0, -178}), "", 24,
                               ui::TextAnchor::MiddleCenter, kProblem);
    ui::Button* confirm =
        MakeButton(scene, window, "Confirm World Name", "创建", st.button, {0.5f, 0}, {240, 72}, {-134, 26});
    ui::Button* cancel =
        MakeButton(scene, window, "Cancel World Name", "取消", kSecondary, {0.5f, 0}, {240, 72}, {134, 26});
    // MakeButton returns the button only, so its label is looked up here for OpenCreate and
    // OpenRename to reword.
    panel->nameConfirm = confirm->gameObject()->GetComponentInChildren<ui::Text>(true);
    panel->nameDialog = dialog;
    // These listeners hold a bare panel pointer, and the dialog hangs from root rather than from
    // the card, so the panel must live as long as the dialog.
    panel->nameField->onValueChanged.AddListener([panel](const std::string&) { panel->ShowNameProblem(); });
    panel->nameField->onSubmit.AddListener([panel](const std::string&) { panel->ConfirmName(); });
    confirm->onClick.AddListener([panel] { panel->ConfirmName(); });
    cancel->onClick.AddListener([panel] { panel->CloseNameDialog(); });
    dialog->SetActive(false);
    return panel;
}

// Each key must match the Chinese text used in the code character for character, including "{}"
// and line breaks, or the label stays Chinese. Calling this again just stores the same pairs.
void RegisterStartTexts() {
    texts::Register({
        {"方块世界 · 与龙同行", "A world of blocks, with dragons"},
        {"开始游戏", "Play"},
        {"设置", "Settings"},
        {"联系我们", "Contact us"},
        {"加载中", "Loading"},
        {"世界", "Worlds"},
        {"新建", "New"},
        {"重命名", "Rename"},
        {"删除", "Delete"},
        {"新建世界", "New world"},
        {"重命名“{}”", "Rename \"{}\""},
        {"世界名称", "World name"},
        {"创建", "Create"},
        {"取消", "Cancel"},
        {"删除世界", "Delete world"},
        {"确定要删除世界“{}”吗？\n它会被移到数据文件夹的 trash 文件夹里。",
         "Delete the world \"{}\"?\nIt is moved to the trash folder of the data folder."},
        {"请输入世界的名字。", "Type a name for the world."},
        {"名字最多 64 个字符。", "A name has at most 64 characters."},
        {"名字只能包含英文字母、数字、- 和 _。", "A name may only hold letters, digits, - and _."},
        {"已经有同名的世界了。", "There is a world of that name already."},
        {"无法更改世界文件夹。", "The world's folder could not be changed."},
    });
}

}  // namespace shell
