// The start screen's list of worlds: the worlds of the data folder (WorldFolders), the chosen one
// lit; a click chooses the world Play loads. "New" and "Rename" ask for a name in a small dialog
// that says at once what is wrong with a name; "Delete" asks through the message box and moves
// the world to the trash folder. The list is read again whenever the panel shows and after every
// change.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "shell/startup/WorldFolders.h"

namespace ew {
class GameObject;
class Scene;
namespace ui {
class InputField;
class RectTransform;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace ui
}  // namespace ew

namespace shell {

class WorldsPanel : public ew::Component {
public:
    ew::ui::RectTransform* list = nullptr;  // the scrolled content
    ew::ui::ToggleGroup* group = nullptr;
    ew::GameObject* nameDialog = nullptr;
    ew::ui::Text* nameTitle = nullptr;
    ew::ui::Text* nameProblem = nullptr;
    ew::ui::Text* nameConfirm = nullptr;  // the confirm button's label
    ew::ui::InputField* nameField = nullptr;
    // Where the worlds are; the data folder when not set (tests give their own).
    std::optional<std::filesystem::path> dataFolder;

    // The names listed now, in order, and each one's row.
    const std::vector<std::string>& names() const { return names_; }
    ew::ui::Toggle* row(std::size_t index) const { return index < rows_.size() ? rows_[index] : nullptr; }

    void Refresh();
    void Choose(const std::string& name);
    void OpenCreate();
    void OpenRename();
    // The dialog's confirm button: makes or renames the world, or shows why not.
    bool ConfirmName();
    void CloseNameDialog();
    // Asks through the message box, then moves the chosen world to the trash.
    void AskDelete();
    WorldProblem DeleteWorld(const std::string& name);
    // Says under the name field what is wrong with the name typed so far.
    void ShowNameProblem();

    void OnEnable() override { Refresh(); }

private:
    WorldFolders Folders() const;

    std::vector<std::string> names_;
    std::vector<ew::ui::Toggle*> rows_;
    std::vector<ew::GameObject*> rowObjects_;
    std::string renaming_;  // the world being renamed; empty while making a new one
};

// Builds the panel at the left of the start screen under `root`, and its name dialog (hidden)
// over the whole screen.
WorldsPanel* BuildWorldsPanel(ew::Scene& scene, ew::GameObject* root);

// The English texts of the start screen and the worlds panel.
void RegisterStartTexts();

}  // namespace shell
