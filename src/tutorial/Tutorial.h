// The tutorial: a state machine that walks a new player through the controls (move, look, open
// the block menu, pick a block, place it, remove it) and through the first dragon (choose it in
// the menu, make it happy, ride it). Each lesson lights one control, dims the rest of the screen
// (TutorialDimmer) and advances when the player uses that control.
//
// The lessons work on the game's own objects: the menu button, the block menu with its tabs and
// buttons, the quick bar, the creature panel's love and ride buttons are the real ones, so what
// the player does in a lesson (opening the menu, choosing a block, placing it, summoning and
// riding the dragon) really happens. Only the move stick, the look pad and the place, dig and jump
// buttons are the tutorial's own touch controls, shown on its canvas one lesson at a time (on a
// desktop the keys and the mouse feed the same names, so they pass the lessons as well).
//
// Choices made here, and why:
// - The game's canvas is neither hidden nor shown by the lessons: the real quick bar, block menu
//   and creature panel they light live on it. The dimming panels dim the rest of it instead.
// - The lit controls are the real ones, so the lessons' handlers listen to the real buttons
//   (added once, when a control is first lit, and acting only in their own lesson, so a second
//   run does not double them). Nothing is taken from a real control: the love button keeps its
//   image and button and stays in the creature panel after the lesson.
// - "Removing an axis" switches off the tutorial's own touch control that feeds that name
//   ("Horizontal", "Vertical", "Mouse X", "Mouse Y", "Jump", "Place"); a new run switches them on
//   again, and every run starts from the lesson screens as they were built, hints included.
// - Opening the menu by its key passes the menu lesson as the tap on its button does; a place or
//   dig press counts from the tutorial's touch button or from the keys and mouse alike.
// - The fixed spots the player is moved to for the block and dragon lessons are used only when
//   the scene gives them (`blockLessonSpot`, `dragonLessonSpot`): in a generated world a fixed
//   spot may lie inside a hill. Without them the player stays where it is; the view is turned
//   down for the block lessons and level for the dragon, which comes 5 units north of the player.
// - The real summon and love buttons ask what they ask in play (summon now? a video for
//   happiness?); the lesson goes on whatever the answer. The happiness bar is the lesson dragon's
//   own happiness, full when the bar is, since only a happy dragon can be ridden.
// - The block menu the lessons open they close again, and the menu object they hide for the
//   block lessons is shown again at the end.
// - A sequence can be left (Leave): normal play returns at once and both sequences count as done.
//   Run for a new player (StartForNewPlayer: the controls, then the dragon, skipping what the
//   flags mark done) or again from the settings (StartAgain: both), the dragon lessons start one
//   frame after the controls' banner has gone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew {

class Camera;
class CreatureManager;
class GameObject;
class InventoryController;
class MoxAIController;
class MoxFirstPersonController;
class MoxInputController;
class TutorialDimmer;
namespace ui {
class Button;
class RectTransform;
class Toggle;
}  // namespace ui

class Tutorial : public Component {
public:
    enum class TutorialStates : std::int32_t {
        Start = 0,
        None = 1,
        Complete = 2,
        Movement = 3,
        Camera = 4,
        Jump = 5,
        Menu = 6,
        SelectMenuBlock = 7,
        SelectInventoryBlock = 8,
        PlaceBlock = 9,
        RemoveBlock = 10,
        SelectDragon = 11,
        Happiness = 12,
        HappinessBar = 13,
        Ride = 14,
    };
    static const char* StateName(TutorialStates state);

    // A wait condition: keeps waiting while the named virtual button is not held.
    struct WaitForPress {
        std::string button;
        bool keepWaiting() const;
    };

    static constexpr std::string_view kHintTag = "Tutorial Graphics";

    // the game's touch controls, hidden during the lessons (none where they are not shown), and
    // the game's canvases, which the lessons leave as they are (see above)
    GameObject* playerControls = nullptr;
    GameObject* screenSpaceCanvas = nullptr;
    GameObject* worldSpaceCanvas = nullptr;
    // the tutorial's own touch controls and canvas
    GameObject* tutorialPlayerControls = nullptr;
    GameObject* tutorialCanvas = nullptr;
    GameObject* touchControlsPanel = nullptr;
    TutorialDimmer* controlsDarkPanel = nullptr;
    TutorialDimmer* inventoryDarkPanel = nullptr;
    GameObject* dPad = nullptr;
    GameObject* cameraPad = nullptr;
    GameObject* jumpButton = nullptr;
    GameObject* placeButton = nullptr;
    GameObject* digButton = nullptr;
    // the block menu's real objects
    GameObject* quickBar = nullptr;
    GameObject* quickBarButtonOne = nullptr;  // a toggle
    InventoryController* inventory = nullptr;
    GameObject* menuSelect = nullptr;    // the menu button
    ui::Toggle* blockToggle = nullptr;   // the menu's first tab, where the first entry's button is
    ui::Toggle* dragonToggle = nullptr;  // the menu's dragon tab
    GameObject* completedTutorial = nullptr;
    // the creature panel's buttons and the tutorial's happiness display with its bar
    GameObject* loveButton = nullptr;
    GameObject* rideButton = nullptr;
    GameObject* happiness = nullptr;
    ui::RectTransform* happinessFill = nullptr;  // its width follows the bar's value (0..1)
    CreatureManager* creatureManager = nullptr;
    MoxFirstPersonController* player = nullptr;
    GameObject* blockHolder = nullptr;
    Camera* mainCamera = nullptr;
    MoxInputController* inputController = nullptr;
    std::optional<Vector3> blockLessonSpot;
    std::optional<Vector3> dragonLessonSpot;
    // Whether Start begins the lessons a new player has not done yet.
    bool startsForNewPlayer = false;
    // Told of every state entered (the lesson's text).
    std::function<void(TutorialStates)> onStateEntered;

    TutorialStates tutorialState = TutorialStates::Start;
    float timer = 0;
    bool changeState = false;
    float cameraStartAxisX = 0;
    float cameraStartAxisY = 0;
    bool cameraTouch = false;
    Vector3 playerTransform{0};

    // The tutorial of the running game (its engine's services), or none.
    static Tutorial* Instance();

    void StartTutorial(TutorialStates state);
    void StateStart(TutorialStates state);
    void FindNextState(TutorialStates state);
    Routine WaitForPressRoutine(std::string button);

    // The controls lessons unless done, then the dragon lessons unless done.
    void StartForNewPlayer();
    // Both sequences, whatever the flags say (the settings' entry).
    void StartAgain();
    // Back to normal play; both sequences count as done.
    void Leave();
    bool running() const { return tutorialState != TutorialStates::None && tutorialState != TutorialStates::Start; }

    // The lit control of the present lesson (none outside lessons and on the banner).
    GameObject* LitControl() const;
    // The real buttons the menu lessons light: the first entry's and the first dragon kind's.
    GameObject* MenuBlockSelect() const;
    GameObject* DragonSelection() const;
    // Whether the named axis or button of the tutorial's touch controls was removed in this run.
    bool AxisRemoved(const std::string& name) const { return removedAxes_.count(name) != 0; }

    // Every frame's work of the present state.
    void OnUpdate(float deltaTime);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Sequence { None, Controls, Dragon };

    // Stops a run without counting it as done: the menu closed, the player's controls back.
    void EndRun();
    void HideHints(GameObject* object);
    void RemoveAxis(const std::string& name);
    void RestoreLessonScreens();
    void Listen(GameObject* control, int handler);
    void Handler(int handler);
    void LightControls(GameObject* control);
    void LightMenu(GameObject* control);
    void SetMenuOpen(bool open);
    void MovePlayer(const std::optional<Vector3>& spot, const Vector3& euler);
    void PutPlayerBack();
    bool Pressed(const char* button) const;
    void PassCamera();
    Routine RemoveAxisNextFrame(std::string name);
    Routine DragonTutorial();

    Sequence sequence_ = Sequence::None;
    bool dragonAfterControls_ = false;
    bool playerMoved_ = false;
    Handle<MoxAIController> lessonDragon_;  // the dragon the happiness lesson brought
    std::set<std::string> removedAxes_;
    std::set<const GameObject*> listened_;
    // the lesson screens as built: which objects were shown
    std::vector<std::pair<GameObject*, bool>> built_;
    std::vector<RoutineId> routines_;
};

}  // namespace ew
