/*
 * Leads the player through two sequences of lessons, the controls and the dragon, as a state
 * machine. StateStart runs the entry actions of a state, OnUpdate tests every frame whether its
 * lesson is passed, and FindNextState enters the successor through StateStart again. Listeners on
 * the real buttons call Handler, which sets changeState for OnUpdate to act on. Start records how
 * the scene built the lesson screens, and StartTutorial restores that record, because lessons hide
 * hints and disable controls as they pass. EndRun breaks a run off and returns to None.
 */
#include "tutorial/Tutorial.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "creatures/CreatureManager.h"
#include "creatures/MoxAIController.h"
#include "creatures/record/Creature.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Services.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "inventory/InventoryController.h"
#include "persistence/prefs/Serialization.h"
#include "player/MoxFirstPersonController.h"
#include "player/MoxInputController.h"
#include "tutorial/TutorialDimmer.h"

namespace ew {
namespace {

using States = Tutorial::TutorialStates;

// Accepts null, as the other small helpers here do, so a scene that lacks one of the lesson
// objects just skips that step.
void Show(GameObject* go, bool shown) {
    if (go)
        go->SetActive(shown);
}

void ShowDimmer(TutorialDimmer* dimmer, bool shown) {
    if (dimmer)
        dimmer->gameObject()->SetActive(shown);
}

void Behind(GameObject* go) {
    if (go)
        go->transform().SetAsFirstSibling();
}

// Every object of a subtree, the root first.
void Walk(GameObject* root, const std::function<void(GameObject*)>& visit) {
    // Does not test whether an object is active, so hidden objects are visited too.
    if (!root)
        return;
    visit(root);
    for (Transform* child : root->transform().children())
        Walk(child->gameObject(), visit);
}

constexpr float kLookSwipe = 4;         // "Mouse X" / "Mouse Y" units the look lesson asks for
constexpr float kBannerSeconds = 3;     // the banner of a finished sequence
constexpr float kHappinessSeconds = 2;  // the happiness bar fills for this long
// Times kHappinessSeconds this makes 1, a full bar. Change one of the two alone and the bar ends
// short or stands full before the lesson is over.
constexpr float kHappinessPerSecond = 0.5f;

}  // namespace

// The names are found by the state's number, so their order must follow the enum's.
const char* Tutorial::StateName(TutorialStates state) {
    static constexpr const char* kNames[] = {"Start",
                                             "None",
                                             "Complete",
                                             "Movement",
                                             "Camera",
                                             "Jump",
                                             "Menu",
                                             "SelectMenuBlock",
                                             "SelectInventoryBlock",
                                             "PlaceBlock",
                                             "RemoveBlock",
                                             "SelectDragon",
                                             "Happiness",
                                             "HappinessBar",
                                             "Ride"};
    // A negative value turns into a very large index here and also gives "?".
    const auto i = static_cast<std::size_t>(state);
    return i < std::size(kNames) ? kNames[i] : "?";
}

bool Tutorial::WaitForPress::keepWaiting() const {
    return !Input::GetButton(button);
}

// The button name is taken by value because the coroutine goes on after the caller's argument is
// gone. wait and pressed live in the coroutine's frame, so the reference between them holds across
// the suspension.
Routine Tutorial::WaitForPressRoutine(std::string button) {
    const WaitForPress wait{std::move(button)};
    auto pressed = [&wait] { return !wait.keepWaiting(); };
    co_await Until{pressed};
}

Tutorial* Tutorial::Instance() {
    return Services::Current().Find<Tutorial>();
}

// Makes this object the one Instance finds; OnDestroy takes it back.
void Tutorial::Awake() {
    Services::Of(*this).Provide(this);
}

void Tutorial::OnDestroy() {
    Services::Of(*this).Withdraw(this);
}

void Tutorial::Start() {
    // the lesson screens as the scene built them, for every later run to start from
    built_.clear();
    // Pairs each object with its own active flag, not with what its parents make of it, since
    // SetActive restores just that flag.
    auto record = [this](GameObject* go) { built_.emplace_back(go, go->activeSelf()); };
    Walk(tutorialCanvas, record);
    // The lesson controls may lie inside the canvas, where the first walk has already recorded
    // them; they are walked separately only if they do not.
    if (tutorialPlayerControls &&
        (!tutorialCanvas || !tutorialPlayerControls->transform().IsChildOf(&tutorialCanvas->transform())))
        Walk(tutorialPlayerControls, record);
    // Has to come after the recording: None hides the canvas and the lesson controls, and the
    // record would keep them as hidden.
    StateStart(TutorialStates::None);
    if (startsForNewPlayer)
        StartForNewPlayer();
}

// Without a current engine no time passes, but the lessons are still tested.
void Tutorial::Update() {
    OnUpdate(Engine::Current() ? Engine::Current()->deltaTime() : 0.0f);
}

// --- starting and leaving ---

void Tutorial::StartForNewPlayer() {
    // A missing entry counts as not done. With neither done the controls come first and the dragon
    // follows; with only the controls done the dragon starts alone; with both done nothing starts.
    const bool controlsDone = Serialization::GetBool(Serialization::keys::ControlsTutorialComplete, false);
    const bool dragonDone = Serialization::GetBool(Serialization::keys::DragonTutorialComplete, false);
    if (!controlsDone) {
        dragonAfterControls_ = !dragonDone;
        StartTutorial(TutorialStates::Movement);
    } else if (!dragonDone) {
        routines_.push_back(StartRoutine(DragonTutorial()));
    }
}

// Runs both sequences whatever the saved flags say, after breaking off a run that may still be
// going.
void Tutorial::StartAgain() {
    EndRun();
    dragonAfterControls_ = true;
    StartTutorial(TutorialStates::Movement);
}

// Leaving counts as having finished: both flags are saved, so StartForNewPlayer starts nothing
// next time.
void Tutorial::Leave() {
    if (!running())
        return;
    EndRun();
    Serialization::SetBool(Serialization::keys::ControlsTutorialComplete, true);
    Serialization::SetBool(Serialization::keys::DragonTutorialComplete, true);
}

void Tutorial::EndRun() {
    // Done before the running() test, because a routine may still be waiting to start the dragon
    // lessons while the state is None.
    for (RoutineId id : routines_)
        StopRoutine(id);
    routines_.clear();
    dragonAfterControls_ = false;
    if (!running())
        return;
    // The menu and the player's controls may be in a lesson's state at this point, so both are set
    // back before None is entered.
    SetMenuOpen(false);
    if (player)
        player->controlsEnabled = true;
    PutPlayerBack();
    Show(completedTutorial, false);
    // These carry over from frame to frame; left as they are, they could shorten or pass a lesson
    // of the next run.
    timer = 0;
    changeState = false;
    cameraTouch = false;
    StateStart(TutorialStates::None);
}

Routine Tutorial::DragonTutorial() {
    co_await NextFrame{};
    StartTutorial(TutorialStates::SelectDragon);
}

void Tutorial::StartTutorial(TutorialStates state) {
    // Must be first: it sets each recorded object back to its built state and would undo the calls
    // below.
    RestoreLessonScreens();
    Show(playerControls, false);
    Show(tutorialPlayerControls, true);
    Show(tutorialCanvas, true);
    if (inventory)
        inventory->isTutorial = true;
    // Relies on the enum's order, in which the dragon's states come last. It is set before the
    // state is entered because Complete later needs to know which sequence has ended.
    sequence_ = state >= TutorialStates::SelectDragon ? Sequence::Dragon : Sequence::Controls;
    StateStart(state);
}

void Tutorial::RestoreLessonScreens() {
    // Brings back the hints and buttons that earlier lessons hid.
    for (auto& [go, shown] : built_)
        go->SetActive(shown);
    // Active flags are not enough: RemoveAxis disables the components themselves, so they are
    // enabled again here.
    if (tutorialPlayerControls) {
        auto enable = [](auto list) {
            for (auto* c : list)
                c->SetEnabled(true);
        };
        enable(tutorialPlayerControls->GetComponentsInChildren<TouchStick>(true));
        enable(tutorialPlayerControls->GetComponentsInChildren<TouchLookPad>(true));
        enable(tutorialPlayerControls->GetComponentsInChildren<TouchButton>(true));
        enable(tutorialPlayerControls->GetComponentsInChildren<TouchToggleButton>(true));
    }
    removedAxes_.clear();
    cameraTouch = false;
}

// --- the states' entry actions ---

void Tutorial::FindNextState(TutorialStates state) {
    // The controls run from Movement to RemoveBlock and the dragon lessons from SelectDragon to
    // Ride. Both end in Complete and then None, so Complete cannot tell from the state alone which
    // one it closes; sequence_ holds that.
    switch (state) {
        case States::Complete:
            return StateStart(States::None);
        case States::Movement:
            return StateStart(States::Camera);
        case States::Camera:
            return StateStart(States::Menu);
        case States::Menu:
            return StateStart(States::SelectMenuBlock);
        case States::SelectMenuBlock:
            return StateStart(States::SelectInventoryBlock);
        case States::SelectInventoryBlock:
            return StateStart(States::PlaceBlock);
        case States::PlaceBlock:
            return StateStart(States::RemoveBlock);
        case States::RemoveBlock:
            return StateStart(States::Complete);
        case States::SelectDragon:
            return StateStart(States::Happiness);
        case States::Happiness:
            return StateStart(States::HappinessBar);
        case States::HappinessBar:
            return StateStart(States::Ride);
        case States::Ride:
            return StateStart(States::Complete);
        default:
            return;  // Start, None and Jump have no successor
    }
}

void Tutorial::StateStart(TutorialStates state) {
    // Set before the entry actions, so that a listener fired by one of them is compared with the
    // new state in Handler.
    tutorialState = state;
    switch (state) {
        case States::Start:
            break;
        case States::None:
            // the game's canvases were never hidden (the lit controls are on them)
            Show(playerControls, true);
            Show(blockHolder, true);
            if (inventory) {
                inventory->isTutorial = false;
                Show(inventory->gameObject(), true);
            }
            Show(tutorialPlayerControls, false);
            Show(tutorialCanvas, false);
            // Forgets which sequence ran, so whoever needs that must read it before entering None.
            sequence_ = Sequence::None;
            break;
        // The banner stays up until OnUpdate has counted kBannerSeconds.
        case States::Complete:
            Show(completedTutorial, true);
            ShowDimmer(controlsDarkPanel, false);
            ShowDimmer(inventoryDarkPanel, false);
            break;
        case States::Movement:
            Show(touchControlsPanel, true);
            Show(dPad, true);
            LightControls(dPad);
            break;
        case States::Camera:
            Show(cameraPad, true);
            LightControls(cameraPad);
            break;
        case States::Jump:
            Show(jumpButton, true);
            LightControls(jumpButton);
            break;
        case States::Menu:
            Show(quickBar, true);
            if (inventory)
                Show(inventory->gameObject(), true);
            Show(menuSelect, true);
            LightMenu(menuSelect);
            // The number is an index into kStates in Handler; the two must be changed together.
            Listen(menuSelect, 0);
            break;
        case States::SelectMenuBlock: {
            Show(quickBar, true);
            if (inventory)
                Show(inventory->gameObject(), true);
            SetMenuOpen(true);
            if (blockToggle)
                blockToggle->SetIsOn(true);
            GameObject* entry = MenuBlockSelect();
            LightMenu(entry);
            Listen(entry, 1);
            break;
        }
        case States::SelectInventoryBlock:
            // The block is chosen, so the menu closes before the quick bar button is lit.
            SetMenuOpen(false);
            // the closed menu shows the in-game buttons again; the lessons keep them hidden
            Show(playerControls, false);
            Show(quickBarButtonOne, true);
            LightMenu(quickBarButtonOne);
            Listen(quickBarButtonOne, 2);
            break;
        case States::PlaceBlock:
            if (inventory)
                Show(inventory->gameObject(), false);
            Show(placeButton, true);
            LightControls(placeButton);
            Show(blockHolder, true);
            if (mainCamera) {
                // Only the pitch is set; the camera keeps its yaw and roll.
                const Vector3 e = mainCamera->transform().localEulerAngles();
                mainCamera->transform().SetLocalEulerAngles(Vector3(45, e.y, e.z));
            }
            // Also notes where the player stood, for PutPlayerBack once the dig lesson is passed.
            MovePlayer(blockLessonSpot, Vector3(0, -90, 0));
            // Stays off through the dig lesson too, until that is passed or the run is broken off.
            if (player)
                player->controlsEnabled = false;
            break;
        case States::RemoveBlock:
            Show(digButton, true);
            LightControls(digButton);
            Show(placeButton, false);
            Show(jumpButton, false);
            break;
        case States::SelectDragon: {
            Show(quickBar, true);
            if (inventory)
                Show(inventory->gameObject(), true);
            // The restored screens may show the pad again, and this sequence has no movement
            // lesson.
            Show(dPad, false);
            SetMenuOpen(true);
            if (dragonToggle)
                dragonToggle->SetIsOn(true);
            if (player)
                player->controlsEnabled = false;
            GameObject* entry = DragonSelection();
            LightMenu(entry);
            Listen(entry, 3);
            break;
        }
        case States::Happiness:
            MovePlayer(dragonLessonSpot, Vector3(0, -85, 0));
            if (mainCamera)
                mainCamera->transform().SetLocalEulerAngles(Vector3(0));
            // Cleared first, so that a dragon from an earlier run is not used when this placement
            // fails.
            lessonDragon_ = {};
            if (creatureManager && player) {
                // The same kind whose menu entry DragonSelection lights in the lesson before.
                const auto kind = static_cast<Creature::CreatureType>(0);
                creatureManager->PlaceCreature(player->transform(), kind);
                MoxAIController* dragon = creatureManager->GetCreature(kind);
                // Kept as a handle only if the creature found has a record of the wanted kind; the
                // happiness lesson copes with having none.
                if (dragon && dragon->creature && dragon->creature->Type == kind)
                    lessonDragon_ = dragon->handle<MoxAIController>();
            }
            if (inventory)
                Show(inventory->gameObject(), false);
            Show(dPad, false);
            Show(loveButton, true);
            LightControls(loveButton);
            if (player)
                player->controlsEnabled = false;
            Listen(loveButton, 4);
            break;
        case States::HappinessBar:
            Show(happiness, true);
            LightControls(happiness);
            break;
        case States::Ride:
            Show(rideButton, true);
            LightControls(rideButton);
            Listen(rideButton, 5);
            break;
    }
    // Called last, so a receiver sees the screen as the state has set it up. It is called for None
    // as well.
    if (onStateEntered)
        onStateEntered(state);
}

// Turns the other dimmer off first. LitControl counts on one of the two at most being active, and
// LightMenu does the same the other way round.
void Tutorial::LightControls(GameObject* control) {
    ShowDimmer(inventoryDarkPanel, false);
    ShowDimmer(controlsDarkPanel, true);
    if (controlsDarkPanel)
        controlsDarkPanel->Light(control);
}

void Tutorial::LightMenu(GameObject* control) {
    ShowDimmer(controlsDarkPanel, false);
    ShowDimmer(inventoryDarkPanel, true);
    if (inventoryDarkPanel)
        inventoryDarkPanel->Light(control);
}

// Gives the control lit by the dimmer that is really visible, parents included, or null when
// neither is.
GameObject* Tutorial::LitControl() const {
    for (TutorialDimmer* d : {controlsDarkPanel, inventoryDarkPanel}) {
        if (d && d->gameObject()->activeInHierarchy())
            return d->lit();
    }
    return nullptr;
}

// Picks the button of the first block in the inventory's list. Null when the list is empty or that
// block has no button, which LightMenu and Listen are then given.
GameObject* Tutorial::MenuBlockSelect() const {
    if (!inventory || inventory->blockObjs.empty())
        return nullptr;
    auto it = inventory->blockButtons.find(inventory->blockObjs.front()->type);
    return it == inventory->blockButtons.end() ? nullptr : it->second;
}

GameObject* Tutorial::DragonSelection() const {
    if (!inventory)
        return nullptr;
    // Uses find, not the index operator, so a missing entry gives null and the map is not changed.
    auto it = inventory->ponyButtons.find(static_cast<Creature::CreatureType>(0));
    return it == inventory->ponyButtons.end() ? nullptr : it->second;
}

void Tutorial::SetMenuOpen(bool open) {
    // ToggleInventory only flips the panel, so it is called just when the panel is not yet as
    // wanted; asking for the same state twice does nothing.
    if (inventory && inventory->InventoryPanel && inventory->InventoryPanel->activeSelf() != open)
        inventory->ToggleInventory();
}

void Tutorial::MovePlayer(const std::optional<Vector3>& spot, const Vector3& euler) {
    if (!player)
        return;
    // Read before the move, as it is the place to return to. Without a spot the player stays put
    // and playerMoved_ is not set.
    playerTransform = player->transform().position();
    if (!spot)
        return;
    player->transform().SetEulerAngles(euler);
    player->transform().SetPosition(*spot);
    playerMoved_ = true;
}

void Tutorial::PutPlayerBack() {
    // The flag makes the return happen once; a second call must not pull back a player who has
    // walked on since.
    if (!player || !playerMoved_)
        return;
    player->transform().SetPosition(playerTransform);
    playerMoved_ = false;
}

// --- the lessons' handlers, on the real controls ---

void Tutorial::Listen(GameObject* control, int handler) {
    // once per control: a later run (or a later lesson on the same control) reuses the listener
    if (!control || !listened_.insert(control).second)
        return;
    // The control can outlive this object, so the listener holds a handle and does nothing once
    // that gives null.
    Handle<Tutorial> self = handle<Tutorial>();
    if (auto* button = control->GetComponent<ui::Button>()) {
        button->onClick.AddListener([self, handler] {
            if (Tutorial* t = self.Get())
                t->Handler(handler);
        });
    } else if (auto* toggle = control->GetComponent<ui::Toggle>()) {
        toggle->onValueChanged.AddListener([self, handler](bool) {
            if (Tutorial* t = self.Get())
                t->Handler(handler);
        });
    }
}

void Tutorial::Handler(int handler) {
    // the state each handler belongs to, and the object it hides the hints of
    static constexpr States kStates[] = {States::Menu,         States::SelectMenuBlock, States::SelectInventoryBlock,
                                         States::SelectDragon, States::Happiness,       States::Ride};
    if (handler < 0 || handler >= static_cast<int>(std::size(kStates)))
        return;
    // Listeners stay on their controls for good, so presses outside the lesson arrive here as
    // well. A tap on the menu button during Movement comes in as handler 0, does not match Menu
    // and is dropped.
    if (tutorialState != kStates[handler])
        return;
    // Has to happen while this lesson's control is still lit; the next state lights another one.
    HideHints(LitControl());
    if (handler == 3)
        SetMenuOpen(false);
    if (handler == 5 && player)
        player->controlsEnabled = true;
    // Only a flag: the state itself moves on in OnUpdate, not inside the control's own callback.
    changeState = true;
}

void Tutorial::HideHints(GameObject* object) {
    // Hides the tagged objects below the control but not the control itself. RestoreLessonScreens
    // brings them back for the next run.
    Walk(object, [object](GameObject* go) {
        if (go != object && go->CompareTag(kHintTag))
            go->SetActive(false);
    });
}

void Tutorial::RemoveAxis(const std::string& name) {
    removedAxes_.insert(name);
    if (!tutorialPlayerControls)
        return;
    for (auto* stick : tutorialPlayerControls->GetComponentsInChildren<TouchStick>(true)) {
        // One matching axis is enough to disable the whole stick, so removing "Horizontal" also
        // stops the "Vertical" of the same stick.
        if (stick->horizontalAxis == name || stick->verticalAxis == name)
            stick->SetEnabled(false);
    }
    // A look pad is not asked for its axis names; either mouse axis switches off all of them.
    if (name == "Mouse X" || name == "Mouse Y") {
        for (auto* pad : tutorialPlayerControls->GetComponentsInChildren<TouchLookPad>(true))
            pad->SetEnabled(false);
    }
    for (auto* button : tutorialPlayerControls->GetComponentsInChildren<TouchButton>(true)) {
        if (button->buttonName == name)
            button->SetEnabled(false);
    }
}

// The wait leaves the button enabled for the rest of the frame whose press passed the lesson. The
// name is a copy because the routine outlives the call.
Routine Tutorial::RemoveAxisNextFrame(std::string name) {
    co_await NextFrame{};
    RemoveAxis(name);
}

// Accepts the touch button as well as the input system's button of the same name.
bool Tutorial::Pressed(const char* button) const {
    return IsTouchButtonPressed(button) || Input::GetButton(button);
}

// --- every frame ---

void Tutorial::PassCamera() {
    HideHints(cameraPad);
    RemoveAxis("Mouse X");
    RemoveAxis("Mouse Y");
    Behind(cameraPad);
    // The player's controls stay off for the menu lessons that follow.
    if (player)
        player->controlsEnabled = false;
    FindNextState(States::Camera);
}

void Tutorial::OnUpdate(float deltaTime) {
    // Kept because FindNextState changes tutorialState. Each case returns, so one call passes at
    // most one lesson.
    const States state = tutorialState;
    switch (state) {
        case States::Start:
        case States::None:
            return;
        case States::Complete:
            timer += deltaTime;
            if (timer > kBannerSeconds) {
                Show(completedTutorial, false);
                if (mainCamera)
                    mainCamera->transform().SetLocalEulerAngles(Vector3(0));
                timer = 0;
                // Read before FindNextState, since entering None resets sequence_.
                const bool dragonNext = sequence_ == Sequence::Controls && dragonAfterControls_;
                // Cleared so that the banner at the end of the dragon lessons does not start them
                // again.
                dragonAfterControls_ = false;
                FindNextState(state);
                if (dragonNext)
                    routines_.push_back(StartRoutine(DragonTutorial()));
            }
            return;
        case States::Movement:
            if (Input::GetAxis("Horizontal") > 0.5f || Input::GetAxis("Vertical") > 0.5f) {
                HideHints(dPad);
                RemoveAxis("Horizontal");
                RemoveAxis("Vertical");
                Behind(dPad);
                Show(dPad, false);
                FindNextState(state);
            }
            return;
        case States::Camera: {
            const bool down = Input::GetMouseButton(0);
            const float x = Input::GetAxis("Mouse X"), y = Input::GetAxis("Mouse Y");
            // The first frame of a touch only stores the axis values to measure from. If x was 1
            // then, 5.5 later differs by 4.5, more than kLookSwipe, and passes; 4.5 does not.
            if (down && !cameraTouch) {
                cameraStartAxisX = x;
                cameraStartAxisY = y;
                cameraTouch = true;
                return;
            }
            // The button is not asked for here, so looking around without a press can pass the
            // lesson too.
            if (std::abs(x - cameraStartAxisX) > kLookSwipe || std::abs(y - cameraStartAxisY) > kLookSwipe)
                return PassCamera();
            // Lets the next touch take new starting values.
            if (!down)
                cameraTouch = false;
            return;
        }
        case States::Jump:
            if (Pressed("Jump")) {
                HideHints(jumpButton);
                Behind(jumpButton);
                Show(jumpButton, false);
                RemoveAxis("Jump");
            }
            return;
        case States::Menu:
            // the menu opened by its key passes as the tap on its button does
            if (changeState || (inventory && inventory->InventoryPanel && inventory->InventoryPanel->activeSelf())) {
                // Cleared also when the key opened the menu, or a tap in the same frame would
                // carry over and pass the next lesson at once.
                changeState = false;
                FindNextState(state);
            }
            return;
        case States::SelectMenuBlock:
        case States::SelectInventoryBlock:
        case States::SelectDragon:
        case States::Happiness:
            if (changeState) {
                // Cleared before the next state is entered, so one tap passes one lesson only.
                changeState = false;
                FindNextState(state);
            }
            return;
        case States::Ride:
            if (changeState) {
                changeState = false;
                FindNextState(state);
                Serialization::SetBool(Serialization::keys::DragonTutorialComplete, true);
                PutPlayerBack();
            }
            return;
        case States::PlaceBlock: {
            RaycastHit hit;
            // The press alone does not pass: the ray must also hit something within placing
            // distance, so pressing at the open sky leaves the lesson as it is.
            if (Pressed("Place") && player && inputController &&
                inputController->RaycastForwardWithoutSelf(static_cast<float>(player->BlockPlaceDistance()), hit,
                                                           true)) {
                HideHints(placeButton);
                Behind(placeButton);
                // Its id is kept so that EndRun can stop it before it disables the button of a new
                // run.
                routines_.push_back(StartRoutine(RemoveAxisNextFrame("Place")));
                FindNextState(state);
            }
            return;
        }
        case States::RemoveBlock: {
            RaycastHit hit;
            if (Pressed("Dig") && player && inputController &&
                inputController->RaycastForwardWithoutSelf(static_cast<float>(player->BlockDigDistance()), hit,
                                                           false)) {
                HideHints(digButton);
                Behind(digButton);
                Show(digButton, false);
                // Saved when the last lesson is passed, not after the banner, so quitting while
                // the banner shows does not bring the controls lessons back.
                Serialization::SetBool(Serialization::keys::ControlsTutorialComplete, true);
                if (player)
                    player->controlsEnabled = true;
                PutPlayerBack();
                FindNextState(state);
            }
            return;
        }
        case States::HappinessBar:
            timer += deltaTime;
            {
                // the bar is the lesson dragon's own happiness, full at the end: the ride lesson
                // needs a dragon happy enough to be mounted
                const float bar = std::min(1.0f, timer * kHappinessPerSecond);
                // The fill's right anchor is the bar's length: 1.2 seconds give 0.6, and from 2
                // seconds on it stays at 1.
                if (happinessFill)
                    happinessFill->anchorMax.x = bar;
                MoxAIController* dragon = lessonDragon_.Get();
                // Only ever raises the value: a dragon already at 0.8 keeps that until the bar has
                // passed it.
                if (dragon && dragon->creature && dragon->creature->Happiness() < bar)
                    dragon->creature->Happiness(bar);
            }
            if (timer > kHappinessSeconds) {
                Show(happiness, false);
                FindNextState(state);
            }
            return;
    }
}

}  // namespace ew
